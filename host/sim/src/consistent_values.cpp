#include "consistent_values.h"

namespace sim {

SparseSystem ConsistentPattern(const std::vector<int>& entryRow,
                               const std::vector<int>& entryUnknown,
                               const std::vector<char>& entryOnDerivative,
                               const std::vector<char>& derivativeUnknown, std::vector<int>& kept) {
    SparseSystem pattern;
    pattern.rows = pattern.unknowns = static_cast<int>(derivativeUnknown.size());
    kept.clear();
    for (size_t e = 0; e < entryRow.size(); ++e) {
        const int c = entryUnknown[e];
        if (entryOnDerivative[e] != derivativeUnknown[c]) continue;
        kept.push_back(static_cast<int>(e));
        pattern.entryRow.push_back(entryRow[e]);
        pattern.entryUnknown.push_back(c);
    }
    return pattern;
}

SolveReport SolveConsistent(const DaeSystem& system, double t, std::vector<double>& y,
                            std::vector<double>& yp, const SolveOptions& options) {
    const int n = system.size;
    std::vector<char> state(n, 0);
    for (int c = 0; c < n && c < static_cast<int>(system.differential.size()); ++c)
        state[c] = system.differential[c];
    std::vector<int> kept;
    SparseSystem consistent = ConsistentPattern(system.entryRow, system.entryUnknown,
                                                system.entryOnDerivative, state, kept);
    const auto split = [&](const double* z) {
        for (int c = 0; c < n; ++c) (state[c] ? yp : y)[c] = z[c];
    };
    std::vector<double> all(system.entryRow.size());
    consistent.residuals = [&](const double* z, double* r) {
        split(z);
        return system.residuals(t, y.data(), yp.data(), r);
    };
    consistent.jacobian = [&](const double* z, double* values) {
        split(z);
        const int status = system.jacobian(t, y.data(), yp.data(), all.data());
        for (size_t k = 0; k < kept.size(); ++k) values[k] = all[kept[k]];
        return status;
    };
    // An algebraic variable starts at rest, as at the start of the run: its slope before the
    // switch tells nothing of its course after it, and the integrator's first step would start
    // from that slope.
    std::vector<double> z(n);
    for (int c = 0; c < n; ++c) {
        if (!state[c]) yp[c] = 0.0;
        z[c] = state[c] ? yp[c] : y[c];
    }
    const SolveReport report = Solve(consistent, z, options);
    split(z.data());
    return report;
}

} // namespace sim
