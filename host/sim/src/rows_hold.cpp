// When a state solves the system. Each row is judged at its own scale, the size of its terms: the
// sum of its operand occurrences' first-order parts, |dr/dx| |x|, over its unknowns. A row of
// terms of 1 or more holds within the absolute tolerance, or, where its terms are so large that
// double precision cannot bring their difference down to it (a product of concentrations of 5e8
// rounds to about 1e-7), within a small multiple of the rounding of those terms. A row of smaller
// terms, where they are small for its unknowns are (a law among concentrations of 1e-12), holds
// within the tolerance's share of them: it is solved to the digits a law among concentrations of
// 1 is, and does not hold at any value of the unknowns only it moves. Where they are small for
// its slopes are (a degenerate root, (x - 2)^9 = 0, whose slope vanishes with its residual), the
// unknowns' own size, not the terms, is the scale: such a row holds within the tolerance's share
// of the terms unknowns of size 1 would give, as it would never within a share of terms that
// vanish as fast as it does. A row whose terms cancel to a small difference of large numbers is
// judged against those terms, never against its own small value; one whose residual is exactly 0
// holds.
#include "sim/sparse_system.h"

#include <algorithm>
#include <cmath>

namespace sim {

bool Measurable(double residual) {
    return std::fabs(residual) <= kMeasurableResidual; // a NaN fails the comparison
}

double RowWidth(const RowSize& size, double tolerance) {
    const double scale = size.atBound ? 1.0 : std::min(1.0, size.terms) / std::min(1.0, size.units);
    return std::max(kRowRelativeTolerance * size.terms, tolerance * scale);
}

bool RowHolds(double residual, const RowSize& size, double tolerance) {
    const double r = std::fabs(residual);
    if (!std::isfinite(r)) return false;
    if (r <= RowWidth(size, tolerance)) return true;
    // A row whose terms do not cancel (x = 0) holds only where they vanish, which its unknowns
    // reach at their rounding, not exactly: it holds there, within the tolerance's share of the
    // rounding of terms of size 1.
    return 2.0 * r >= size.terms &&
           r <= kRowRelativeTolerance * tolerance * std::min(1.0, size.units);
}

void AddTerm(RowSize& size, double slope, double x, double lower, double upper) {
    const double magnitude = std::fabs(slope), at = std::fabs(x);
    size.terms += magnitude * at;
    size.units += magnitude * std::max(1.0, at);
    size.atBound = size.atBound || x <= lower || x >= upper;
}

void RowTerms(const SparseSystem& system, const double* x, const double* entryValues,
              std::vector<RowSize>& sizes) {
    sizes.assign(system.rows, RowSize{});
    const std::vector<double>& lower =
        system.declaredLower.empty() ? system.lower : system.declaredLower;
    const std::vector<double>& upper =
        system.declaredUpper.empty() ? system.upper : system.declaredUpper;
    for (size_t e = 0; e < system.entryRow.size(); ++e) {
        const int j = system.entryUnknown[e];
        AddTerm(sizes[system.entryRow[e]], entryValues[e], x[j],
                lower.empty() ? -HUGE_VAL : lower[j], upper.empty() ? HUGE_VAL : upper[j]);
    }
}

bool DropRounding(const SparseSystem& system, const double* x, const double* entryValues,
                  double* residuals, double tolerance, std::vector<RowSize>& terms) {
    RowTerms(system, x, entryValues, terms);
    bool hold = true;
    for (int i = 0; i < system.rows; ++i) {
        if (residuals[i] == 0.0) continue;
        if (RowHolds(residuals[i], terms[i], tolerance))
            residuals[i] = 0.0;
        else
            hold = false;
    }
    return hold;
}

bool RowsHoldAt(const SparseSystem& system, const double* x, const double* residuals,
                const double* entryValues, double tolerance) {
    std::vector<RowSize> terms;
    RowTerms(system, x, entryValues, terms);
    for (int i = 0; i < system.rows; ++i)
        if (!RowHolds(residuals[i], terms[i], tolerance)) return false;
    return true;
}

bool RowsHold(const SparseSystem& system, const std::vector<double>& x, double tolerance) {
    std::vector<double> r(system.rows);
    if (system.residuals(x.data(), r.data()) < 0) return false;
    if (std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; })) return true;
    std::vector<double> values(system.entryRow.size());
    if (system.jacobian(x.data(), values.data()) < 0) return false;
    return RowsHoldAt(system, x.data(), r.data(), values.data(), tolerance);
}

Undetermined UndeterminedAt(const SparseSystem& system, const double* x, const double* entryValues,
                            const std::vector<RowSize>& terms) {
    // Each unknown's largest share of a row's terms, and that row.
    std::vector<double> share(system.unknowns, -1.0);
    std::vector<int> rowOf(system.unknowns, -1);
    for (size_t e = 0; e < system.entryRow.size(); ++e) {
        const int i = system.entryRow[e], j = system.entryUnknown[e];
        const double term = std::fabs(entryValues[e]) * std::max(1.0, std::fabs(x[j]));
        const double part = term == 0.0 ? 0.0 : term / terms[i].terms;
        if (part > share[j]) {
            share[j] = part;
            rowOf[j] = i;
        }
    }
    for (int j = 0; j < system.unknowns; ++j)
        if (share[j] <= kDeterminingShare) return {j, rowOf[j]};
    return {};
}

} // namespace sim
