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

namespace {

// What the exported functions below do, in this file's loops over every entry and row without a
// call each.
// An unknown at exactly 0 carries no rounding into its row's terms at unknowns of 1: its rows hold
// it there exactly (a dry feed's water in every phase), or its bound does. Counted at 1, the
// vapour's water beside a free water whose K-value stands at its bound, 1e-14, put the rounding
// of the free water's factor row at 10, where the factor stands at 1: the row held at 0.5, and
// the factor was refused as undetermined at 1.
inline void AddTermHere(RowSize& size, double slope, double x) {
    const double magnitude = std::fabs(slope);
    size.ofUnknowns += magnitude * std::fabs(x);
    if (x != 0.0) size.units += magnitude * std::max(1.0, std::fabs(x));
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

inline double At(const std::vector<double>& v, int i) {
    return v.empty() ? 0.0 : v[i];
}

// The rows' sizes at x, one row at a time as the judgement reaches it: a row is judged by its
// terms in its unknowns and its given terms first, which settle most rows, and its sizes at
// unknowns of 1 and its bounds found only where they do not.
class RowReader {
public:
    RowReader(const SparseSystem& system, const RowEntries& rows, const double* x,
              const double* entryValues)
        : m_unknownOf(system.entryUnknown.data()), m_start(rows.start.data()),
          m_order(rows.order.empty() ? nullptr : rows.order.data()), m_x(x), m_values(entryValues),
          m_lower(system.declaredLower.empty() ? system.lower : system.declaredLower),
          m_upper(system.declaredUpper.empty() ? system.upper : system.declaredUpper) {}
    int Entry(int k) const { return m_order ? m_order[k] : k; }
    int First(int i) const { return m_start[i]; }
    int End(int i) const { return m_start[i + 1]; }
    double OfUnknowns(int i) const {
        const auto term = [this](int e) {
            return std::fabs(m_values[e]) * std::fabs(m_x[m_unknownOf[e]]);
        };
        double sum = 0.0;
        // Entries in their rows' order are read without an order of their own.
        if (!m_order)
            for (int e = m_start[i]; e < m_start[i + 1]; ++e) sum += term(e);
        else
            for (int k = m_start[i]; k < m_start[i + 1]; ++k) sum += term(m_order[k]);
        return sum;
    }
    // Its terms in its unknowns, at unknowns of 1 at least, and, where `pinning`, whether it is
    // pinned at a bound.
    RowSize Size(int i, bool pinning = true) const {
        RowSize size;
        for (int k = m_start[i]; k < m_start[i + 1]; ++k) {
            const int e = Entry(k), j = m_unknownOf[e];
            const double slope = m_values[e];
            AddTermHere(size, slope, m_x[j]);
            // The row's own Newton step in x_j, -r / slope, points past the bound x_j stands at
            // for one sign of the residual.
            if (!pinning || m_lower.empty() || slope == 0.0) continue;
            const bool atLower = m_x[j] <= m_lower[j], atUpper = m_x[j] >= m_upper[j];
            if ((atLower && slope > 0.0) || (atUpper && slope < 0.0)) size.pinnedAbove = true;
            if ((atLower && slope < 0.0) || (atUpper && slope > 0.0)) size.pinnedBelow = true;
        }
        return size;
    }
    // The same with the given terms and rounding kept in `judged`.
    RowSize Judge(int i, const Judged& judged, bool pinning = true) const {
        RowSize size = Size(i, pinning);
        size.terms = size.ofUnknowns + At(judged.given, i);
        size.rounding = At(judged.rounding, i);
        return size;
    }

private:
    const int* m_unknownOf;
    const int* m_start;
    const int* m_order;
    const double* m_x;
    const double* m_values;
    const std::vector<double>& m_lower;
    const std::vector<double>& m_upper;
};

} // namespace

RowEntries EntriesByRow(const SparseSystem& system) {
    RowEntries rows;
    const std::vector<int>& rowOf = system.entryRow;
    const int entries = static_cast<int>(rowOf.size());
    // Entries in their rows' order, as a flowsheet's are, need no order of their own.
    rows.start.resize(system.rows + 1);
    int e = 0;
    for (int i = 0; i < system.rows; ++i) {
        rows.start[i] = e;
        while (e < entries && rowOf[e] == i) ++e;
    }
    rows.start[system.rows] = e;
    if (e == entries) return rows;
    rows.start.assign(system.rows + 1, 0);
    for (const int row : rowOf) ++rows.start[row + 1];
    for (int row = 0; row < system.rows; ++row) rows.start[row + 1] += rows.start[row];
    rows.order.resize(entries);
    std::vector<int> next(rows.start.begin(), rows.start.end() - 1);
    for (e = 0; e < entries; ++e) rows.order[next[rowOf[e]]++] = e;
    return rows;
}

void RowSizes(const SparseSystem& system, const RowEntries& rows, const double* x,
              const double* entryValues, const Judged& judged, std::vector<RowSize>& sizes) {
    const RowReader reader(system, rows, x, entryValues);
    sizes.resize(system.rows);
    for (int i = 0; i < system.rows; ++i) sizes[i] = reader.Judge(i, judged);
}

void RowTerms(const SparseSystem& system, const double* x, const double* entryValues,
              std::vector<RowSize>& sizes) {
    Judged judged;
    judged.given.assign(system.rows, 0.0);
    if (system.givenTerms) system.givenTerms(judged.given.data());
    RowSizes(system, EntriesByRow(system), x, entryValues, judged, sizes);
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
// factorisation of its own. Kept in `judged`; false where the Jacobian cannot be factored.
bool FindRounding(const SparseSystem& system, const RowReader& reader, const double* entryValues,
                  Judged& judged, const LinearSolve* solve) {
    Factorization lu(system);
    const LinearSolve own = [&lu](std::vector<double>& b) { return lu.Solve(b); };
    if (!solve &&
        !lu.Factor(std::vector<double>(entryValues, entryValues + system.entryRow.size())))
        return false;
    std::vector<double> terms(system.rows);
    for (int i = 0; i < system.rows; ++i) terms[i] = reader.OfUnknowns(i) + judged.given[i];
    std::vector<double> reach(system.unknowns, 0.0);
    for (const double sign : {1.0, -1.0}) {
        std::vector<double> z(system.rows);
        for (int i = 0; i < system.rows; ++i)
            z[i] = kRowRelativeTolerance * terms[i] * (i % 2 == 0 ? 1.0 : sign);
        if (!(solve ? *solve : own)(z)) return false;
        for (int j = 0; j < system.unknowns; ++j)
            if (std::isfinite(z[j])) reach[j] = std::max(reach[j], std::fabs(z[j]));
    }
    judged.rounding.assign(system.rows, 0.0);
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        judged.rounding[system.entryRow[e]] +=
            std::fabs(entryValues[e]) * reach[system.entryUnknown[e]];
    return true;
}

} // namespace

bool DropRounding(const SparseSystem& system, const RowEntries& rows, const double* x,
                  const double* entryValues, double* residuals, double tolerance,
                  const Judged& judged) {
    // The given values' terms and the rounding are those of the point last judged, whose
    // Jacobian's entry values these are.
    const RowReader reader(system, rows, x, entryValues);
    bool hold = true;
    for (int i = 0; i < system.rows; ++i) {
        const double r = residuals[i];
        if (r == 0.0) continue;
        const double terms = reader.OfUnknowns(i) + At(judged.given, i);
        if (!WithinTermsHere(r, terms, tolerance)) {
            RowSize size = reader.Size(i);
            size.terms = terms;
            size.rounding = At(judged.rounding, i);
            if (!RowHoldsHere(r, size, tolerance)) {
                hold = false;
                continue;
            }
        }
        // A row within the tolerance's share of its terms is still reduced: each step leaves it
        // nearer its root, as it does no row that stands at its rounding.
        if (std::fabs(r) > tolerance * std::min(1.0, terms)) residuals[i] = 0.0;
    }
    return hold;
}

bool RowsHoldAt(const SparseSystem& system, const RowEntries& rows, const double* x,
                const double* residuals, const double* entryValues, double tolerance,
                Judged& judged, const LinearSolve* solve) {
    const RowReader reader(system, rows, x, entryValues);
    judged.given.assign(system.rows, 0.0);
    if (system.givenTerms) system.givenTerms(judged.given.data());
    judged.rounding.clear();
    bool hold = true, near = true;
    for (int i = 0; i < system.rows; ++i) {
        if (residuals[i] == 0.0) continue;
        if (WithinTermsHere(residuals[i], reader.OfUnknowns(i) + judged.given[i], tolerance) ||
            RowHoldsHere(residuals[i], reader.Judge(i, judged), tolerance))
            continue;
        hold = false;
        near = near && std::fabs(residuals[i]) <= tolerance;
    }
    // The rounding that reaches the rows is worth finding only where each stands within the
    // tolerance.
    if (hold || !near || !FindRounding(system, reader, entryValues, judged, solve)) return hold;
    for (int i = 0; i < system.rows; ++i)
        if (!RowHoldsHere(residuals[i], reader.Judge(i, judged), tolerance)) return false;
    return true;
}

bool RowsHold(const SparseSystem& system, const std::vector<double>& x, double tolerance) {
    std::vector<double> r(system.rows);
    if (system.residuals(x.data(), r.data()) < 0) return false;
    if (std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; })) return true;
    std::vector<double> values(system.entryRow.size());
    if (system.jacobian(x.data(), values.data()) < 0) return false;
    Judged judged;
    return RowsHoldAt(system, EntriesByRow(system), x.data(), r.data(), values.data(), tolerance,
                      judged);
}

Undetermined UndeterminedAt(const SparseSystem& system, const RowEntries& rows, const double* x,
                            const double* entryValues, const Judged& judged,
                            const std::vector<Block>* blocks) {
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
    const RowReader reader(system, rows, x, entryValues);
    // What a row takes for a move: kDeterminingShare of its terms, or, of a row whose unknowns
    // stand at the rounding of 0, that rounding, within which the row holds whatever they are.
    const auto moveOf = [](const RowSize& size) {
        const double rounding = size.ofUnknowns <= kRowRelativeTolerance * size.units
                                    ? kRowRelativeTolerance * size.units
                                    : 0.0;
        return std::max(kDeterminingShare * size.terms, rounding);
    };
    // An unknown's share of that move, below 0 for an entry of another block.
    const auto shareOf = [&](int i, int e, double move) {
        const int j = system.entryUnknown[e];
        if (blocks && blockOfRow[i] != blockOfUnknown[j]) return -1.0;
        const double term = std::fabs(entryValues[e]) * std::max(1.0, std::fabs(x[j]));
        return term == 0.0 ? 0.0 : term / move;
    };
    // The unknowns some entry determines, row by row; an entry well above its row's move
    // determines its unknown without the division. One loop for each kind of entry order, so
    // that a flowsheet's, in its rows' order, reads its entries straight.
    constexpr double kWellAbove = 1.0 + 1e-6;
    std::vector<char> determined(system.unknowns, 0);
    const int* unknownOf = system.entryUnknown.data();
    const auto scan = [&](auto entryOf) {
        for (int i = 0; i < system.rows; ++i) {
            const int first = rows.start[i], end = rows.start[i + 1];
            RowSize size;
            double least = HUGE_VAL; // of the row's entries' terms at unknowns of 1 at least
            for (int k = first; k < end; ++k) {
                const int e = entryOf(k);
                const double slope = std::fabs(entryValues[e]), at = std::fabs(x[unknownOf[e]]);
                const double term = slope * std::max(1.0, at);
                size.ofUnknowns += slope * at;
                if (at > 0.0) size.units += term; // as AddTermHere
                least = std::min(least, term);
            }
            size.terms = size.ofUnknowns + At(judged.given, i);
            const double move = moveOf(size), above = kWellAbove * move;
            // Where every entry stands well above the move, each determines its unknown.
            const bool all = least > above;
            for (int k = first; k < end; ++k) {
                const int e = entryOf(k), j = unknownOf[e];
                if (determined[j] || (blocks && blockOfRow[i] != blockOfUnknown[j])) continue;
                if (all) {
                    determined[j] = 1;
                    continue;
                }
                const double term = std::fabs(entryValues[e]) * std::max(1.0, std::fabs(x[j]));
                if (term > above || (term != 0.0 && term / move > 1.0)) determined[j] = 1;
            }
        }
    };
    if (rows.order.empty())
        scan([](int k) { return k; });
    else
        scan([order = rows.order.data()](int k) { return order[k]; });
    const auto first = std::find(determined.begin(), determined.end(), 0);
    if (first == determined.end()) return {};
    // Of the first that none determines, the row it moves most (the first of its largest shares).
    const int j = static_cast<int>(first - determined.begin());
    double most = -1.0;
    int row = -1;
    for (size_t e = 0; e < system.entryRow.size(); ++e) {
        if (system.entryUnknown[e] != j) continue;
        const int i = system.entryRow[e];
        const double share =
            shareOf(i, static_cast<int>(e), moveOf(reader.Judge(i, judged, false)));
        if (share > most) {
            most = share;
            row = i;
        }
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
