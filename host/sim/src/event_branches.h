#pragma once
// The branches at an event of a dynamic run: read a moment past its time, the values made
// consistent with them, and the switching functions at zero held on their new sides.
#include "run_tolerances.h"
#include "sim/dynamic.h"

#include <sundials/sundials_nvector.h>

#include <functional>
#include <string>
#include <vector>

namespace sim {

// A switching function at zero after an event, held on the side its branch took while it lies
// within the tolerances of zero: where the integrator starts over, the function still lies within
// rounding of zero, and the same root would be found again. It is free once it leaves that band on
// either side: on its own it has moved clear, on the other it has crossed back (an input that
// touches its threshold and turns back), a crossing found as any other.
struct Handled {
    double side = 0.0; // +1 or -1 while held, 0 once free
    double band = 0.0;
};

// After the switch at an event, holds each switching function the event found, and each that lies
// within the tolerances of zero and moves, on the side its branch took: the side it lies on a
// moment later, where the branches were read. Every other function is free, on its branch's side.
// `found` marks the functions whose crossing the event found.
int HoldAtZero(const DaeSystem& system, const DynamicOptions& options,
               const RunTolerances& tolerances, double t, const double* y, const double* yp,
               const std::vector<int>& found, std::vector<Handled>& handled);

using BranchTest = std::function<bool(double t, const double* y, const double* yp, double moment)>;

// Whether `test` finds a branch would now be another, read a moment past t (`found` as above,
// empty where no crossing was found).
int Changed(const DaeSystem& system, const DynamicOptions& options, const RunTolerances& tolerances,
            double t, const double* y, const double* yp, const std::vector<int>& found,
            const BranchTest& test, bool& changed);

// At an event: the branches from here on, and values consistent with them, found as at the start
// of the run (the integrator's own calculation of them starts from the values before the switch:
// it keeps the Jacobian there, and weighs each value by its size there). y and yp are the
// integrator's vectors, which `yv` and `ypv` wrap; `found` marks the functions whose crossing the
// event found; `why` receives what kept them from consistent values.
int SwitchBranches(void* ida, const DaeSystem& system, const DynamicOptions& options,
                   const RunTolerances& tolerances, double t, const std::vector<int>& found,
                   std::vector<double>& y, std::vector<double>& yp, N_Vector yv, N_Vector ypv,
                   std::string& why);

} // namespace sim
