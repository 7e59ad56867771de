#include "event_branches.h"

#include "consistent_values.h"
#include "time_rounding.h"

#include <ida/ida.h>

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// Attempts at the branches of one event: a branch chosen may change what another condition reads
// (a latch reads its own output), so the choice is made again from the consistent values until
// the branches agree with them.
constexpr int kChoicesPerEvent = 8;

// The switching functions at an event at time t, and a moment later, where the branches are read
// and each function's side is taken: far enough past t that each function whose crossing the event
// found, and each that reaches zero within a rounding of t, has taken its new side, yet short of
// half the time any other function takes to reach zero, so that a crossing a little later,
// however soon, is an event of its own. A crossing found on the integrator's interpolant may lie a
// little past t where the rows give the values (within the function's band): the moment carries
// it past there.
class Moment {
public:
    Moment(const DaeSystem& system, const DynamicOptions& options, const RunTolerances& tolerances)
        : m_system(system), m_options(options), m_tolerances(tolerances),
          m_g(system.switchingFunctions), m_scale(system.switchingFunctions),
          m_later(system.switchingFunctions), m_values(system.size) {}

    // The moment past t; `found` marks the functions whose crossing the event found (empty: none).
    int Find(double t, const double* y, const double* yp, const std::vector<int>& found) {
        const double longest = 1e-8 * std::max(m_options.interval, std::fabs(t));
        const double rounding = PastRounding(t) - t;
        m_moment = longest;
        if (const int status = Read(t, y, yp, longest); status < 0) return status;
        double needed = 0.0;
        for (int i = 0; i < m_system.switchingFunctions; ++i) {
            // Where the straight course from now to a moment later meets zero.
            const double reach =
                m_g[i] != m_later[i] ? longest * m_g[i] / (m_g[i] - m_later[i]) : -1.0;
            if (!found.empty() && found[i])
                needed = std::fabs(m_g[i]) <= Band(i) ? std::max(needed, 2 * reach) : needed;
            else if (reach > rounding && reach <= longest)
                m_moment = std::min(m_moment, reach / 2);
        }
        m_moment = std::max(m_moment, needed);
        return 0;
    }
    double Past() const { return m_moment; }

    // The functions at t, and where the values have moved by `moment` times yp.
    int Read(double t, const double* y, const double* yp, double moment) {
        if (const int status = m_system.switching(t, y, yp, m_g.data(), m_scale.data(), nullptr);
            status < 0)
            return status;
        for (int c = 0; c < m_system.size; ++c) m_values[c] = y[c] + moment * yp[c];
        return m_system.switching(t, m_values.data(), yp, m_later.data(), nullptr, nullptr);
    }
    double Now(int i) const { return m_g[i]; }
    double Later(int i) const { return m_later[i]; }
    // The tolerances of a function's zero: the relative tolerance times the larger of its sides,
    // plus the largest absolute tolerance of the unknowns it reads.
    double Band(int i) const {
        return m_tolerances.relative * m_scale[i] + m_tolerances.functions[i];
    }

private:
    const DaeSystem& m_system;
    const DynamicOptions& m_options;
    const RunTolerances& m_tolerances;
    std::vector<double> m_g, m_scale, m_later, m_values;
    double m_moment = 0.0;
};

} // namespace

int HoldAtZero(const DaeSystem& system, const DynamicOptions& options,
               const RunTolerances& tolerances, double t, const double* y, const double* yp,
               const std::vector<int>& found, std::vector<Handled>& handled) {
    if (system.switchingFunctions == 0) return 0;
    Moment moment(system, options, tolerances);
    if (const int status = moment.Find(t, y, yp, found); status < 0) return status;
    if (const int status = moment.Read(t, y, yp, moment.Past()); status < 0) return status;
    for (int i = 0; i < system.switchingFunctions; ++i) {
        const double g = moment.Now(i), later = moment.Later(i), band = moment.Band(i);
        const bool held = found[i] != 0 || (std::fabs(g) <= band && later != g);
        handled[i] = held ? Handled{later > 0.0 ? 1.0 : -1.0, band} : Handled{};
    }
    return 0;
}

int Changed(const DaeSystem& system, const DynamicOptions& options, const RunTolerances& tolerances,
            double t, const double* y, const double* yp, const std::vector<int>& found,
            const BranchTest& test, bool& changed) {
    Moment moment(system, options, tolerances);
    if (const int status = moment.Find(t, y, yp, found); status < 0) return status;
    changed = test(t, y, yp, moment.Past());
    return 0;
}

int SwitchBranches(void* ida, const DaeSystem& system, const DynamicOptions& options,
                   const RunTolerances& tolerances, double t, const std::vector<int>& found,
                   std::vector<double>& y, std::vector<double>& yp, N_Vector yv, N_Vector ypv,
                   std::string& why) {
    Moment moment(system, options, tolerances);
    for (int attempt = 0; attempt < kChoicesPerEvent; ++attempt) {
        if (const int status = moment.Find(t, y.data(), yp.data(), found); status < 0)
            return status;
        if (const int status = system.choose(t, y.data(), yp.data(), moment.Past()); status < 0)
            return status;
        const SolveReport solved = SolveConsistent(system, t, y, yp, options.initialisation);
        if (!solved.converged) {
            why = solved.message;
            return std::min(solved.status, -1);
        }
        IDAReInit(ida, t, yv, ypv);
        bool changed = false;
        if (const int status = Changed(system, options, tolerances, t, y.data(), yp.data(), found,
                                       system.changed, changed);
            status < 0)
            return status;
        if (!changed) return 0;
    }
    return 0;
}

} // namespace sim
