// When a state solves the system. Each row is judged at its own scale, the size of its terms: the
// sum of its operand occurrences' first-order parts, |dr/dx| |x|, over its unknowns.
//
// - A row whose residual is exactly 0 holds, whatever its terms.
// Its given values (fixed variables, parameters) count among its terms: a row that compares a
// routine's answer with a given temperature is the size of that temperature, however little the
// answer moves with the unknowns.
//
// - A row of terms below 1 holds within the tolerance's share of them, as a row of terms of 1
//   holds within the tolerance: a law among concentrations of 1e-12 is solved to the digits one
//   among concentrations of 1 is, and does not hold for any value of the unknowns only it moves.
// - A row of terms of 1 or more holds within the tolerance, or, where its terms are so large that
//   double precision cannot bring their difference down to it (a product of concentrations of
//   5e8 rounds to about 1e-7), within kRowRelativeTolerance of them. A row whose terms cancel to
//   a small difference of large numbers is judged against those terms, never against its own
//   small value.
// - A row whose unknowns all stand at the rounding of 0, and whose residual their terms make up
//   (no given value or constant stands in it beyond them), holds: its root lies where its terms
//   vanish (an absent component's share of a phase, a factor of a phase that does not form),
//   which an iteration reaches only at the rounding of 0 that its own arithmetic and the rows of
//   larger terms leave its unknowns, and there its residual stays the size of its terms. That
//   rounding is kRowRelativeTolerance of the terms the row would have at unknowns of size 1, or
//   the rounding that reaches the row through its unknowns (kRowRelativeTolerance of each row's
//   terms carried through the linearised rows: 2e-13 where the flows of 100 kmol/hr of two phases
//   leave a third at the difference of the two). A row that a given value or constant keeps from
//   its root (a law whose product stands below its constant) is judged at its own terms, however
//   small.
// - A row holds within the tolerance where it would hold only with one of its unknowns past the
//   bound its type declares, that unknown standing at the bound: the bound, not the row, fixes
//   the unknown there (a K-value the routine puts at 2e-15, which the type takes down to 1e-14).
//   Past the tolerance such a row does not hold, and the solve is refused.
// A state the rows do not determine at their own scale is no answer either (UndeterminedAt).
#include "sim/sparse_system.h"

#include "bounds.h"

#include <algorithm>
#include <cmath>

namespace sim {

bool Measurable(double residual) {
    return std::fabs(residual) <= kMeasurableResidual; // a NaN fails the comparison
}

namespace {

// What the exported functions below do, in this file's loops over every entry and row without a
// call each.
inline void AddTermHere(RowSize& size, double slope, double x) {
    const double magnitude = std::fabs(slope);
    size.ofUnknowns += magnitude * std::fabs(x);
    size.units += magnitude * std::max(1.0, std::fabs(x));
}

inline bool WithinTermsHere(double residual, double terms, double tolerance) {
    const double r = std::fabs(residual);
    return r == 0.0 ||
           r <= std::max(kRowRelativeTolerance * terms, tolerance * std::min(1.0, terms));
}

inline bool RowHoldsHere(double residual, const RowSize& size, double tolerance) {
    const double r = std::fabs(residual);
    const bool pinned = residual > 0.0 ? size.pinnedAbove : size.pinnedBelow;
    return WithinTermsHere(residual, size.terms, tolerance) ||
           (r <= size.ofUnknowns &&
            size.ofUnknowns <= std::max(kRowRelativeTolerance * size.units, size.rounding)) ||
           (r <= tolerance && pinned);
}

// The rows' sizes in their unknowns alone (RowTerms without the given values' terms).
void UnknownTerms(const SparseSystem& system, const double* x, const double* entryValues,
                  std::vector<RowSize>& sizes) {
    sizes.assign(system.rows, RowSize{});
    const std::vector<double>& lower =
        system.declaredLower.empty() ? system.lower : system.declaredLower;
    const std::vector<double>& upper =
        system.declaredUpper.empty() ? system.upper : system.declaredUpper;
    const int* rowOf = system.entryRow.data();
    const int* unknownOf = system.entryUnknown.data();
    const size_t entries = system.entryRow.size();
    for (size_t e = 0; e < entries; ++e) {
        const int j = unknownOf[e];
        const double slope = entryValues[e];
        RowSize& size = sizes[rowOf[e]];
        AddTermHere(size, slope, x[j]);
        // The row's own Newton step in x_j, -r / slope, points past the bound x_j stands at for
        // one sign of the residual.
        if (lower.empty() || slope == 0.0) continue;
        const bool atLower = x[j] <= lower[j], atUpper = x[j] >= upper[j];
        if ((atLower && slope > 0.0) || (atUpper && slope < 0.0)) size.pinnedAbove = true;
        if ((atLower && slope < 0.0) || (atUpper && slope > 0.0)) size.pinnedBelow = true;
    }
}

} // namespace

void RowTerms(const SparseSystem& system, const double* x, const double* entryValues,
              std::vector<RowSize>& sizes) {
    UnknownTerms(system, x, entryValues, sizes);
    // Kept from call to call: the pages of a fresh buffer of a large system cost more to touch
    // than the sums they receive.
    thread_local std::vector<double> given;
    given.assign(system.givenTerms ? system.rows : 0, 0.0);
    if (system.givenTerms) system.givenTerms(given.data());
    for (int i = 0; i < system.rows; ++i)
        sizes[i].terms = sizes[i].ofUnknowns + (given.empty() ? 0.0 : given[i]);
}

void AddTerm(RowSize& size, double slope, double x) {
    AddTermHere(size, slope, x);
}

bool WithinTerms(double residual, double terms, double tolerance) {
    return WithinTermsHere(residual, terms, tolerance);
}

bool RowHolds(double residual, const RowSize& size, double tolerance) {
    return RowHoldsHere(residual, size, tolerance);
}

namespace {

// The rounding that reaches each row through its unknowns: kRowRelativeTolerance of each row's
// terms, of no one sign, carried to the unknowns by the linearised rows (with one sign throughout
// and with signs alternating from row to row, so that rounding that cancels in the one adds in
// the other) and back to each row by its slopes: by `solve` where given (the factorisation of the
// last step's Jacobian serves as well as a fresh one for a rounding's size), else by a
// factorisation of its own. False where the Jacobian cannot be factored.
bool FindRounding(const SparseSystem& system, const double* entryValues,
                  std::vector<RowSize>& sizes, const LinearSolve* solve) {
    Factorization lu(system);
    const LinearSolve own = [&lu](std::vector<double>& b) { return lu.Solve(b); };
    if (!solve &&
        !lu.Factor(std::vector<double>(entryValues, entryValues + system.entryRow.size())))
        return false;
    std::vector<double> reach(system.unknowns, 0.0);
    for (const double sign : {1.0, -1.0}) {
        std::vector<double> z(system.rows);
        for (int i = 0; i < system.rows; ++i)
            z[i] = kRowRelativeTolerance * sizes[i].terms * (i % 2 == 0 ? 1.0 : sign);
        if (!(solve ? *solve : own)(z)) return false;
        for (int j = 0; j < system.unknowns; ++j)
            if (std::isfinite(z[j])) reach[j] = std::max(reach[j], std::fabs(z[j]));
    }
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        sizes[system.entryRow[e]].rounding +=
            std::fabs(entryValues[e]) * reach[system.entryUnknown[e]];
    return true;
}

} // namespace

bool DropRounding(const SparseSystem& system, const double* x, const double* entryValues,
                  double* residuals, double tolerance, const std::vector<RowSize>& judged,
                  std::vector<RowSize>& sizes) {
    // The given values' terms and the rounding are those of the point last judged, whose
    // Jacobian's entry values these are.
    UnknownTerms(system, x, entryValues, sizes);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const bool known = i < judged.size();
        sizes[i].terms = sizes[i].ofUnknowns +
                         (known ? std::max(0.0, judged[i].terms - judged[i].ofUnknowns) : 0.0);
        sizes[i].rounding = known ? judged[i].rounding : 0.0;
    }
    bool hold = true;
    for (int i = 0; i < system.rows; ++i) {
        if (!RowHoldsHere(residuals[i], sizes[i], tolerance)) {
            hold = false;
            continue;
        }
        // A row within the tolerance's share of its terms is still reduced: each step leaves it
        // nearer its root, as it does no row that stands at its rounding.
        if (std::fabs(residuals[i]) > tolerance * std::min(1.0, sizes[i].terms)) residuals[i] = 0.0;
    }
    return hold;
}

bool RowsHoldAt(const SparseSystem& system, const double* x, const double* residuals,
                const double* entryValues, double tolerance, std::vector<RowSize>& sizes,
                const LinearSolve* solve) {
    RowTerms(system, x, entryValues, sizes);
    bool hold = true, near = true;
    for (int i = 0; i < system.rows; ++i)
        if (!RowHoldsHere(residuals[i], sizes[i], tolerance)) {
            hold = false;
            near = near && std::fabs(residuals[i]) <= tolerance;
        }
    // The rounding that reaches the rows is worth finding only where each stands within the
    // tolerance.
    if (hold || !near || !FindRounding(system, entryValues, sizes, solve)) return hold;
    for (int i = 0; i < system.rows; ++i)
        if (!RowHoldsHere(residuals[i], sizes[i], tolerance)) return false;
    return true;
}

bool RowsHold(const SparseSystem& system, const std::vector<double>& x, double tolerance) {
    std::vector<double> r(system.rows);
    if (system.residuals(x.data(), r.data()) < 0) return false;
    if (std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; })) return true;
    std::vector<double> values(system.entryRow.size());
    if (system.jacobian(x.data(), values.data()) < 0) return false;
    std::vector<RowSize> sizes;
    return RowsHoldAt(system, x.data(), r.data(), values.data(), tolerance, sizes);
}

Undetermined UndeterminedAt(const SparseSystem& system, const double* x, const double* entryValues,
                            const std::vector<RowSize>& sizes, const std::vector<Block>* blocks) {
    // Each row's and each unknown's block, where the blocks are given.
    std::vector<int> blockOfRow, blockOfUnknown;
    if (blocks) {
        blockOfRow.resize(system.rows);
        blockOfUnknown.resize(system.unknowns);
        for (size_t b = 0; b < blocks->size(); ++b) {
            for (const int i : (*blocks)[b].rows) blockOfRow[i] = static_cast<int>(b);
            for (const int j : (*blocks)[b].unknowns) blockOfUnknown[j] = static_cast<int>(b);
        }
    }
    // An unknown's share of what a row it stands in takes for a move: kDeterminingShare of the
    // row's terms, or, of a row whose unknowns stand at the rounding of 0, that rounding, within
    // which the row holds whatever they are. Below 0 for an entry of another block.
    const auto shareOf = [&](size_t e) {
        const int i = system.entryRow[e], j = system.entryUnknown[e];
        if (blocks && blockOfRow[i] != blockOfUnknown[j]) return -1.0;
        const RowSize& size = sizes[i];
        const double rounding = size.ofUnknowns <= kRowRelativeTolerance * size.units
                                    ? kRowRelativeTolerance * size.units
                                    : 0.0;
        const double move = std::max(kDeterminingShare * size.terms, rounding);
        const double term = std::fabs(entryValues[e]) * std::max(1.0, std::fabs(x[j]));
        return term == 0.0 ? 0.0 : term / move;
    };
    // The unknowns some entry determines; then, of the first that none does, the row it moves
    // most (the first of its largest shares).
    std::vector<bool> determined(system.unknowns, false);
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        if (shareOf(e) > 1.0) determined[system.entryUnknown[e]] = true;
    const auto first = std::find(determined.begin(), determined.end(), false);
    if (first == determined.end()) return {};
    const int j = static_cast<int>(first - determined.begin());
    double most = -1.0;
    int row = -1;
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        if (system.entryUnknown[e] == j && shareOf(e) > most) {
            most = shareOf(e);
            row = system.entryRow[e];
        }
    return {j, row};
}

std::string Undecided(const Undetermined& u, const std::string& unknown, const std::string& row) {
    return "the rows hold, but they leave " +
           (unknown.empty() ? "unknown " + std::to_string(u.unknown) : unknown) +
           " undetermined: it moves no row by more than " + Number(kDeterminingShare) +
           " of that row's terms, " + (row.empty() ? "row " + std::to_string(u.row) : row) +
           " most";
}

} // namespace sim
