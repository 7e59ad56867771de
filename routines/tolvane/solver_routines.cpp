// The pass-through copies of a torn stream and the host's solution-mode and run-mode queries.
#include "routine_frame.h"

#include "zebexp/simulation_mode.h"

namespace {

// In: 1 a real. Out: 1 the same value.
bool CopyScalar(utility_routine::Frame& f) {
    if (!f.Expect(1, 1)) return false;
    f.SetOutput(0, f.Real(0));
    return true;
}

// In: 1 a real vector. Out: 1 a real vector of the same length, element for element the input.
bool CopyVector(utility_routine::Frame& f) {
    const int n = f.InputDim(0);
    if (n < 0 || f.OutputDim(0) != n || !f.Expect(n, n)) return false;
    for (int k = 0; k < n; ++k) f.SetOutput(k, f.Real(0, k));
    return true;
}

// Out: 1 the host's simulation mode: 1 steady state, 2 dynamic, 3 initialisation of a dynamic
// run. Models take a value near 1 for steady-state operation.
bool SolutionMode(utility_routine::Frame& f) {
    if (!f.Expect(0, 1)) return false;
    f.SetOutput(0, RK_SimulationMode());
    return true;
}

// Out: 1 the kind of run: 1 a steady-state run, 2 a dynamic run (its initialisation included).
bool RunMode(utility_routine::Frame& f) {
    if (!f.Expect(0, 1)) return false;
    f.SetOutput(0, RK_SimulationMode() == zeb::kSteadyState ? 1.0 : 2.0);
    return true;
}

} // namespace

RK_ROUTINE_EXPORT void TX55IF_spcopy1(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(CopyScalar, RK_FORTRAN_BASE);
}

RK_ROUTINE_EXPORT void TX55IF_spcopyz(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(CopyVector, RK_FORTRAN_BASE);
}

RK_ROUTINE_EXPORT void TX55IF_spsolmod(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(SolutionMode, RK_FORTRAN_BASE);
}

RK_ROUTINE_EXPORT void TX55IF_sprmod(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(RunMode, RK_FORTRAN_BASE);
}
