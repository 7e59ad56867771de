/*
 * Turns a dynamic system's rows into a square steady one that can be solved at a single time, and
 * reads slopes and rounding off its Jacobian. One array marks for each column whether its unknown
 * is the derivative or the value; the pattern, the bounds, the packing and the unpacking all
 * follow that mark. Evaluating the reduced system writes the trial point into the caller's y and
 * yp, so these are working storage as well as input and result. A solve that converges goes
 * straight on to the slopes, which need values that already satisfy the rows.
 */
#include "consistent_values.h"

#include <algorithm>
#include <cmath>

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
        // Both flags must hold the same 0 or 1 for an entry to stay. For a state, a row's entry on
        // yp[c] is kept and its entry on y[c] dropped; for an algebraic variable it is the
        // reverse. Each entry's unknown must be a valid column, since it is used as an index
        // unchecked.
        if (entryOnDerivative[e] != derivativeUnknown[c]) continue;
        kept.push_back(static_cast<int>(e));
        pattern.entryRow.push_back(entryRow[e]);
        pattern.entryUnknown.push_back(c);
    }
    return pattern;
}

// Inverts the matching to get each row's unknown, then follows readers from a work list. If row 0
// is matched to unknown 0, and row 1, matched to unknown 1, also reads unknown 0, starting from
// row 0 marks both.
std::vector<char> MovedBy(const SparseSystem& consistent, const std::vector<int>& from) {
    const std::vector<int> rowOf = MatchUnknowns(consistent);
    std::vector<int> unknownOf(consistent.rows, -1);
    for (int u = 0; u < consistent.unknowns; ++u)
        if (rowOf[u] >= 0) unknownOf[rowOf[u]] = u;
    std::vector<std::vector<int>> readers(consistent.unknowns);
    for (size_t e = 0; e < consistent.entryRow.size(); ++e)
        readers[consistent.entryUnknown[e]].push_back(consistent.entryRow[e]);
    std::vector<char> moved(consistent.unknowns, 0);
    std::vector<int> pending;
    const auto move = [&](int row) {
        const int u = unknownOf[row];
        // A row without a matched unknown passes nothing on, and an unknown already marked is not
        // queued again, which ends the walk on cyclic dependencies.
        if (u < 0 || moved[u]) return;
        moved[u] = 1;
        pending.push_back(u);
    };
    for (const int row : from) move(row);
    while (!pending.empty()) {
        const int u = pending.back();
        pending.pop_back();
        for (const int row : readers[u]) move(row);
    }
    return moved;
}

namespace {

// The rows in the unknowns of values consistent at time t: unknown c stands for yp[c] of each
// state (held at y[c]) and for y[c] of each algebraic variable.
struct Consistent {
    // The callbacks keep references to y and yp and the address of this object, so the vectors
    // must outlive it and it must stay where it was built.
    Consistent(const DaeSystem& dae, double t, std::vector<double>& y, std::vector<double>& yp)
        : state(dae.size, 0), all(dae.entryRow.size()) {
        const int n = dae.size;
        // Columns beyond the end of the differential flags count as algebraic.
        for (int c = 0; c < n && c < static_cast<int>(dae.differential.size()); ++c)
            state[c] = dae.differential[c];
        system =
            ConsistentPattern(dae.entryRow, dae.entryUnknown, dae.entryOnDerivative, state, kept);
        system.residuals = [&dae, &y, &yp, t, this](const double* z, double* r) {
            Split(z, y, yp);
            return dae.residuals(t, y.data(), yp.data(), r);
        };
        system.jacobian = [&dae, &y, &yp, t, this](const double* z, double* values) {
            Split(z, y, yp);
            const int status = dae.jacobian(t, y.data(), yp.data(), all.data());
            // The whole Jacobian stays in the scratch array, because the given terms need the
            // coefficients of the held entries too.
            for (size_t k = 0; k < kept.size(); ++k) values[k] = all[kept[k]];
            return status;
        };
        // The algebraic unknowns keep their bounds; a state's derivative has none.
        if (!dae.lower.empty()) {
            const auto within = [&](const std::vector<double>& bound, double none) {
                std::vector<double> out(n);
                for (int c = 0; c < n; ++c) out[c] = state[c] ? none : bound[c];
                return out;
            };
            system.lower = within(dae.lower, -HUGE_VAL);
            system.upper = within(dae.upper, HUGE_VAL);
            system.declaredLower = within(dae.declaredLower, -HUGE_VAL);
            system.declaredUpper = within(dae.declaredUpper, HUGE_VAL);
        }
        // The rows' terms in what is held (each state's value) are given terms, beside those of
        // the system's own given values.
        std::vector<char> isKept(dae.entryRow.size(), 0);
        for (const int e : kept) isKept[e] = 1;
        for (size_t e = 0; e < isKept.size(); ++e)
            if (!isKept[e]) held.push_back(static_cast<int>(e));
        // Uses the coefficients left by the latest Jacobian call; before the first one they are
        // zero and the held entries add nothing.
        system.givenTerms = [&dae, &y, &yp, this](double* terms) {
            if (dae.givenTerms) dae.givenTerms(terms);
            for (const int e : held) {
                const int c = dae.entryUnknown[e];
                const double value = dae.entryOnDerivative[e] ? yp[c] : y[c];
                terms[dae.entryRow[e]] += std::fabs(all[e] * value);
            }
        };
    }
    // Writes one of the pair for each column and leaves the held one untouched; the inverse of
    // Unknowns.
    void Split(const double* z, std::vector<double>& y, std::vector<double>& yp) const {
        for (size_t c = 0; c < state.size(); ++c) (state[c] ? yp : y)[c] = z[c];
    }
    std::vector<double> Unknowns(const std::vector<double>& y,
                                 const std::vector<double>& yp) const {
        std::vector<double> z(state.size());
        for (size_t c = 0; c < state.size(); ++c) z[c] = state[c] ? yp[c] : y[c];
        return z;
    }

    SparseSystem system;
    std::vector<char> state;
    // With no algebraic variable there is nothing to find.
    bool AllStates() const {
        return std::all_of(state.begin(), state.end(), [](char s) { return s != 0; });
    }
    std::vector<int> kept, held; // the entries on the unknowns, and the others
    std::vector<double> all;     // every entry's value, scratch of the Jacobian
};

} // namespace

SolveReport SolveConsistent(const DaeSystem& system, double t, std::vector<double>& y,
                            std::vector<double>& yp, const SolveOptions& options) {
    Consistent consistent(system, t, y, yp);
    std::vector<double> z = consistent.Unknowns(y, yp);
    const SolveReport report = Solve(consistent.system, z, options);
    // The last evaluation may have left another point in y and yp, so the solver's final z is
    // written back, converged or not.
    consistent.Split(z.data(), y, yp);
    if (report.converged && AlgebraicSlopes(system, t, y, yp) < 0) {
        SolveReport failed = report;
        failed.converged = false;
        failed.status = -1;
        failed.message = "the rows could not be evaluated a moment later";
        return failed;
    }
    return report;
}

int AlgebraicSlopes(const DaeSystem& system, double t, std::vector<double>& y,
                    std::vector<double>& yp) {
    const int n = system.size;
    Consistent consistent(system, t, y, yp);
    if (consistent.AllStates()) return 0;
    // The rows' residuals at t and a short time later, where the states have moved along their
    // derivatives: their change over that time is what the consistent unknowns must undo.
    const double later = 1.5e-8 * std::max(1.0, std::fabs(t));
    // The step grows with time so that it is not lost in rounding: 1.5e-8 at t = 0, 1.5e-5 at t =
    // 1000.
    std::vector<double> now(n), ahead(n), along = y, values(consistent.kept.size());
    for (int c = 0; c < n; ++c)
        if (consistent.state[c]) along[c] += later * yp[c];
    const std::vector<double> z = consistent.Unknowns(y, yp);
    if (const int status = system.residuals(t + later, along.data(), yp.data(), ahead.data());
        status < 0)
        return status;
    if (const int status = system.residuals(t, y.data(), yp.data(), now.data()); status < 0)
        return status;
    if (const int status = consistent.system.jacobian(z.data(), values.data()); status < 0)
        return status;
    std::vector<double> rates(n);
    // The sign is reversed because the unknowns must cancel the drift. For a row y - 2t, the
    // residual ahead is lower by 2 * later, so the rate is 2, the slope of y.
    for (int r = 0; r < n; ++r) rates[r] = (now[r] - ahead[r]) / later;
    // Where the Jacobian there is singular (a minimum and a maximum at a tie), the algebraic
    // variables start at rest.
    Factorization lu(consistent.system);
    const bool solved = lu.Factor(values) && lu.Solve(rates);
    // The solution also holds rates for the states' derivatives; these are dropped, and yp of a
    // state stays as it was.
    for (int c = 0; c < n; ++c)
        if (!consistent.state[c]) yp[c] = solved ? rates[c] : 0.0;
    return 0;
}

int AlgebraicRounding(const DaeSystem& system, double t, std::vector<double>& y,
                      std::vector<double>& yp, std::vector<double>& rounding) {
    const int n = system.size;
    rounding.assign(n, 0.0);
    Consistent consistent(system, t, y, yp);
    if (consistent.AllStates()) return 0;
    const std::vector<double> z = consistent.Unknowns(y, yp);
    std::vector<double> values(consistent.kept.size());
    // This call must come before the given terms are gathered, as it fills the coefficients they
    // read.
    if (const int status = consistent.system.jacobian(z.data(), values.data()); status < 0)
        return status;
    std::vector<double> terms(n, 0.0);
    consistent.system.givenTerms(terms.data());
    // Magnitudes are summed so that cancelling terms still count: 2 * 3 and -1 * 6 give a row size
    // of 12, not 0.
    for (size_t k = 0; k < values.size(); ++k)
        terms[consistent.system.entryRow[k]] +=
            std::fabs(values[k] * z[consistent.system.entryUnknown[k]]);
    Factorization lu(consistent.system);
    if (!lu.Factor(values)) return 0;
    // One sign pattern can cancel in an unknown. With rows x + y and x - y, equal errors e move
    // only x, and alternating ones move only y; the larger of the two gives e for both.
    for (const bool alternating : {false, true}) {
        std::vector<double> carried(n);
        for (int r = 0; r < n; ++r)
            carried[r] = (alternating && r % 2 ? -1.0 : 1.0) * kRowRelativeTolerance * terms[r];
        if (!lu.Solve(carried)) return 0;
        for (int c = 0; c < n; ++c)
            if (!consistent.state[c]) rounding[c] = std::max(rounding[c], std::fabs(carried[c]));
    }
    return 0;
}

} // namespace sim
