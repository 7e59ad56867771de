#pragma once
// Dynamic runs: a system of equations F(t, y, y') = 0 over unknowns y, of which the states carry a
// time derivative y', integrated in model time by the variable-order BDF method (IDA) on the
// sparse direct solver (KLU), and the time table a run records.
#include "sim/sparse_system.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

// The tightest relative tolerance a run takes: the values it starts from, and starts again from
// after each switch, are consistent with the rows as a solve judges them, each row within this
// share of the sizes of its terms; an integrator asked for more would judge their rounding.
inline constexpr double kMinRelativeTolerance = kRowRelativeTolerance;

struct DynamicOptions {
    double endTime = 1.0;  // model time units; the run starts at 0
    double interval = 0.1; // between the rows of the time table, and the integrator's longest step
    std::vector<std::string> record; // paths of the variables and parameters in the time table
    double relativeTolerance = 1e-6; // at least kMinRelativeTolerance
    double absoluteTolerance = 1e-8;
    long maxStepsPerInterval = 100000;
    // The solves of consistent values: at time 0, and after each switch.
    SolveOptions initialisation;
};

// One row per recorded time, one column per recorded path.
struct TimeTable {
    std::vector<std::string> columns;
    std::vector<double> times;
    std::vector<std::vector<double>> values; // values[row][column]

    // The values of one column, in time order; empty for a path that is no column.
    std::vector<double> Column(const std::string& path) const;
    // A header line of the column paths, then one line per time; a value below a billionth of
    // its column's largest shows as 0.
    void Print(std::ostream& out) const;
};

struct DynamicReport {
    bool completed = false; // integrated to the end time
    double reachedTime = 0.0;
    long steps = 0;
    long newtonIterations = 0;      // of the integrator's steps, tried and taken
    long newtonFailures = 0;        // the attempts of those iterations that failed
    std::vector<double> eventTimes; // where a condition's outcome changed, in model time
    int status = 0;      // the integrator's flag, or the negative status a callback returned
    std::string message; // what went wrong, in words
    SolveReport initialisation;
    TimeTable table;
};

// The system as the integrator sees it: one pattern entry per operand occurrence, on an unknown
// (a derivative entry holds dF/dy' of its unknown, the others dF/dy); entries of one (row,
// unknown) pair are added up.
struct DaeSystem {
    int size = 0; // rows and unknowns
    std::vector<int> entryRow;
    std::vector<int> entryUnknown;
    std::vector<char> entryOnDerivative;
    // Both return a negative status to refuse the point: the integrator steps back from it with a
    // shorter step, and the run stops only where it can go no further.
    std::function<int(double t, const double* y, const double* yp, double* residuals)> residuals;
    std::function<int(double t, const double* y, const double* yp, double* entryValues)> jacobian;
    // Empty, or each unknown's bounds, as SparseSystem's: the solves of consistent values keep
    // their algebraic unknowns within `lower` and `upper` at every step.
    std::vector<double> lower, upper, declaredLower, declaredUpper;
    // Empty, or adds to each row's terms (one per row) the size of its terms in the values it
    // takes as given (fixed variables, parameters) at the Jacobian last evaluated, as
    // SparseSystem::givenTerms: the solves of consistent values judge the rows with them.
    std::function<void(double* givenTerms)> givenTerms;
    // Called at each output time with the values there; a negative status stops the run.
    std::function<int(double t, const double* y, const double* yp)> output;

    // Events. Between them the rows keep their branches. The switching functions change sign
    // where a branch changes; `changed` tells whether a branch would now be another; the time
    // events are times where the rows change on their own. At an event `choose` takes the branches
    // that hold from there on, and the integrator starts again from values consistent with them.
    // Both read the branches a moment past t, where the values have moved by `moment` times yp.
    // Negative statuses stop the run.
    std::vector<char> differential; // per unknown: 1 for a state, 0 for an algebraic variable
    // Per unknown: 1 where the integrator's error test judges it (every state among them).
    std::vector<char> judged;
    int switchingFunctions = 0;
    // The functions' values; where `scale` is given, the magnitude of what each compares; where
    // `slope` is given, each one's rate of change as the values move at the rates yp.
    std::function<int(double t, const double* y, const double* yp, double* g, double* scale,
                      double* slope)>
        switching;
    std::function<bool(double t, const double* y, const double* yp, double moment)> changed;
    // Some branch changes with no crossing (an equality): after each step `moved` tells whether
    // a comparison of such a condition now gives another value than where `changed` last found
    // the branches in agreement with the values.
    bool discreteConditions = false;
    std::function<bool(double t, const double* y, const double* yp, double moment)> moved;
    std::function<int(double t, const double* y, const double* yp, double moment)> choose;
    // The first time event after `t` (past the end time when there is none).
    std::function<double(double t)> nextTimeEvent;
    // Called with the values after each step and after each event: a negative status stops the
    // run. When set, the run goes step by step.
    std::function<int(double t, const double* y, const double* yp)> accepted;
};

struct IntegrationReport {
    bool completed = false;
    double reachedTime = 0.0;
    long steps = 0;
    long newtonIterations = 0;
    long newtonFailures = 0;
    std::vector<double> eventTimes; // where the run switched branches
    int status = 0;
    std::string message;
};

// Integrates from t = 0, where y and yp must be consistent, to options.endTime, calling
// system.output at 0, at every multiple of options.interval and at the end time. y and yp receive
// the last values reached.
IntegrationReport Integrate(const DaeSystem& system, std::vector<double>& y,
                            std::vector<double>& yp, const DynamicOptions& options);

} // namespace sim
