// The pass-through copies of a torn stream and the host's solution-mode and run-mode queries.
#include "common/routine_frame.h"

#include "zebexp/simulation_mode.h"

namespace {

// In: 1 a real. Out: 1 the same value.
bool CopyScalar(routine::Frame& f) {
    if (!f.expect(1, 1)) return false;
    f.set_output(0, f.real(0));
    return true;
}

// In: 1 a real vector. Out: 1 a real vector of the same length, element for element the input.
bool CopyVector(routine::Frame& f) {
    const int n = f.input_dim(0);
    if (n < 0 || f.output_dim(0) != n || !f.expect(n, n)) return false;
    for (int k = 0; k < n; ++k) f.set_output(k, f.real(0, k));
    return true;
}

// Out: 1 the host's simulation mode: 1 steady state, 2 dynamic, 3 initialisation of a dynamic
// run. Models take a value near 1 for steady-state operation.
bool SolutionMode(routine::Frame& f) {
    if (!f.expect(0, 1)) return false;
    f.set_output(0, RK_SimulationMode());
    return true;
}

// Out: 1 the kind of run: 1 a steady-state run, 2 a dynamic run (its initialisation included).
bool RunMode(routine::Frame& f) {
    if (!f.expect(0, 1)) return false;
    f.set_output(0, RK_SimulationMode() == zeb::kSteadyState ? 1.0 : 2.0);
    return true;
}

} // namespace

RK_EXPORT_FORM14(TX55IF_spcopy1, RK_FORTRAN_BASE, routine::run, CopyScalar);

RK_EXPORT_FORM14(TX55IF_spcopyz, RK_FORTRAN_BASE, routine::run, CopyVector);

RK_EXPORT_FORM14(TX55IF_spsolmod, RK_FORTRAN_BASE, routine::run, SolutionMode);

RK_EXPORT_FORM14(TX55IF_sprmod, RK_FORTRAN_BASE, routine::run, RunMode);
