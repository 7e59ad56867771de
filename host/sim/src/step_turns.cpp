/*
 * Samples each function's value and slope at both ends of a step, picks out the candidates by
 * sign, slope and reach, then narrows each one twice: on the slope to find its turn, and on the
 * value between `from` and that turn. The sample at `to` is kept with its time, so a scan that
 * begins there spares one call of the course. The earliest time found becomes the crossing.
 */
#include "step_turns.h"

#include "narrowed.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

StepTurns::StepTurns(int functions, Course course)
    : m_functions(functions), m_course(std::move(course)), m_g(functions), m_slope(functions),
      m_endG(functions), m_endSlope(functions), m_atG(functions), m_atSlope(functions),
      m_times(functions) {}

int StepTurns::Scan(double from, double to, const std::vector<char>& held, double& crossing,
                    std::vector<int>& found) {
    crossing = to;
    std::fill(found.begin(), found.end(), 0);
    if (m_functions == 0 || !(to > from)) return 0;
    // The values and slopes at `from` are those the last step ended with, where it ended there.
    if (m_endTime != from) {
        if (const int status = m_course(from, m_endG.data(), m_endSlope.data()); status < 0)
            return status;
    }
    m_g = m_endG;
    m_slope = m_endSlope;
    if (const int status = m_course(to, m_endG.data(), m_endSlope.data()); status < 0)
        return status;
    m_endTime = to;
    const double h = to - from;
    // The integrator's own precision of a crossing's time.
    const double tolerance = 100 * std::numeric_limits<double>::epsilon() * (std::fabs(to) + h);
    std::fill(m_times.begin(), m_times.end(), to);
    for (int i = 0; i < m_functions; ++i) {
        // The side makes one test serve both signs: with values 3 and 4, slopes -2 and 1 and h =
        // 1, the distance is 3 and the reach 2 >= 1.5, so the function is looked at; with h = 0.5
        // the reach is 1 and it is passed over.
        const double side = m_g[i] > 0.0 ? 1.0 : -1.0;
        const double distance = std::min(side * m_g[i], side * m_endG[i]);
        const bool turns =
            side * m_slope[i] < 0.0 && side * m_endSlope[i] > 0.0 &&
            h * std::max(std::fabs(m_slope[i]), std::fabs(m_endSlope[i])) >= distance / 2;
        if (held[i] || m_g[i] == 0.0 || !(distance > 0.0) || !turns) continue;
        // The turn, where the slope vanishes; where the function lies beyond zero there, its
        // first crossing before it.
        int status = 0;
        const auto at = [&](double t, double& g, double& slope) {
            status = m_course(t, m_atG.data(), m_atSlope.data());
            g = m_atG[i];
            slope = m_atSlope[i];
            return status >= 0;
        };
        double g = 0.0, slope = 0.0;
        const double turn = Narrowed([&](double t, double& s) { return at(t, g, s); }, from,
                                     m_slope[i], to, m_endSlope[i], tolerance);
        // The value is read again at the turn itself, since the next test and the second narrowing
        // both rest on it.
        if (status < 0 || !at(turn, g, slope)) return status;
        if (side * g >= 0.0) continue;
        // The signs at `from` and at the turn differ here, so the two times enclose a crossing.
        m_times[i] = Narrowed([&](double t, double& value) { return at(t, value, slope); }, from,
                              m_g[i], turn, g, tolerance);
        if (status < 0) return status;
    }
    crossing = *std::min_element(m_times.begin(), m_times.end());
    if (crossing < to)
        for (int i = 0; i < m_functions; ++i) found[i] = m_times[i] <= crossing + tolerance;
    return 0;
}

} // namespace sim
