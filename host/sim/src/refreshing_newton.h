#pragma once
// The integrator's Newton iteration within a step, as SUNDIALS' own Newton solver runs it, except
// where it runs out of iterations: there its Jacobian is made afresh at the iterate it has reached,
// not at the step's predicted start, and it goes on from there. Across a kink of the rows (a phase
// that forms or vanishes within the step) the Jacobian of the predicted start can have the slopes
// of the other side: the iterates then cycle between the two sides at every step size (a stream's
// enthalpy falling past its dew point on "Procedure": its vapour fraction between 1 and 1 - 5e-6),
// where the slopes at the iterate's own side lead on.
#include <sundials/sundials_nonlinearsolver.h>
#include <sundials/sundials_nvector.h>

namespace sim {

// The convergence test set with it stores at `correctionNorm` the weighted root-mean-square norm
// of each correction it judges, which the iteration reads rather than computing it again.
SUNNonlinearSolver RefreshingNewton(N_Vector y, SUNContext ctx, const double* correctionNorm);

} // namespace sim
