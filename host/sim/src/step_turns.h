#pragma once
// Crossings that come in pairs within one step of the integrator: a switching function on one side
// of zero at both ends of a step that turns within it to the other side and back. The integrator
// tells a crossing by a change of sign between the ends of a step, and sees none there.
#include <functional>
#include <vector>

namespace sim {

// The switching functions and their rates of change at time t of the integrator's last step, read
// on its interpolant; a negative status where they cannot be evaluated.
using Course = std::function<int(double t, double* g, double* slope)>;

class StepTurns {
public:
    StepTurns(int functions, Course course);
    // The run starts again at an event: the course of the last step ends there no more.
    void Restart() { m_endTime = -1.0; }
    // Looks over the step [from, to] at each function not `held` that lies on one side of zero at
    // both ends, its slope pointing towards zero at `from` and away at `to`, and large enough to
    // carry it at least halfway there within the step: the turn is found where its slope vanishes,
    // and where the function lies beyond zero before it, its first crossing. `crossing` receives
    // the earliest such crossing, within the integrator's precision of a crossing's time, or `to`
    // where there is none; `found[i]` is set for each function that crosses there. A negative
    // status where the course fails.
    int Scan(double from, double to, const std::vector<char>& held, double& crossing,
             std::vector<int>& found);

private:
    int m_functions;
    Course m_course;
    double m_endTime = -1.0; // of the last step scanned, whose values and slopes are kept
    std::vector<double> m_g, m_slope, m_endG, m_endSlope, m_atG, m_atSlope;
    std::vector<double> m_times; // of each function's crossing in the step scanned
};

} // namespace sim
