// When a state solves the system. A row holds within the absolute tolerance, or, where its terms
// are so large that double precision cannot bring their difference down to it (a product of
// concentrations of 5e8 rounds to about 1e-7), within a small multiple of the rounding of those
// terms. The size of a row's terms is the sum of its operand occurrences' first-order parts,
// |dr/dx| |x|, over its unknowns: a row whose terms cancel to a small difference of large numbers
// is judged against those terms, never against its own small value, and a row of small terms
// keeps the absolute tolerance.
#include "sim/sparse_system.h"

#include <algorithm>
#include <cmath>

namespace sim {

bool Measurable(double residual) {
    return std::fabs(residual) <= kMeasurableResidual; // a NaN fails the comparison
}

bool RowHolds(double residual, double terms, double tolerance) {
    return std::isfinite(residual) &&
           std::fabs(residual) <= std::max(tolerance, kRowRelativeTolerance * terms);
}

namespace {

// The size of each row's terms at x from the Jacobian's entry values (one per system entry).
void RowTerms(const SparseSystem& system, const double* x, const double* entryValues,
              std::vector<double>& terms) {
    terms.assign(system.rows, 0.0);
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        terms[system.entryRow[e]] += std::fabs(entryValues[e] * x[system.entryUnknown[e]]);
}

bool WithinTolerance(const double* residuals, int rows, double tolerance) {
    return std::all_of(residuals, residuals + rows,
                       [&](double v) { return std::fabs(v) <= tolerance; });
}

} // namespace

bool DropRounding(const SparseSystem& system, const double* x, const double* entryValues,
                  double* residuals, double tolerance, std::vector<double>& terms) {
    if (WithinTolerance(residuals, system.rows, tolerance)) return true;
    RowTerms(system, x, entryValues, terms);
    bool hold = true;
    for (int i = 0; i < system.rows; ++i) {
        if (std::fabs(residuals[i]) <= tolerance) continue;
        if (RowHolds(residuals[i], terms[i], tolerance))
            residuals[i] = 0.0;
        else
            hold = false;
    }
    return hold;
}

bool RowsHoldAt(const SparseSystem& system, const double* x, const double* residuals,
                const double* entryValues, double tolerance) {
    if (WithinTolerance(residuals, system.rows, tolerance)) return true;
    std::vector<double> terms;
    RowTerms(system, x, entryValues, terms);
    for (int i = 0; i < system.rows; ++i)
        if (!RowHolds(residuals[i], terms[i], tolerance)) return false;
    return true;
}

bool RowsHold(const SparseSystem& system, const std::vector<double>& x, double tolerance) {
    std::vector<double> r(system.rows);
    if (system.residuals(x.data(), r.data()) < 0) return false;
    if (std::all_of(r.begin(), r.end(), [&](double v) { return std::fabs(v) <= tolerance; }))
        return true;
    std::vector<double> values(system.entryRow.size());
    if (system.jacobian(x.data(), values.data()) < 0) return false;
    return RowsHoldAt(system, x.data(), r.data(), values.data(), tolerance);
}

} // namespace sim
