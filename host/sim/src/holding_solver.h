#pragma once
// The integrator's direct solver where its matrix is singular at a state whose rows stay
// consistent: a phase at its boundary given a vapour fraction of 0 on "Procedure" leaves the
// temperature to the side of the boundary a rounding takes (rank 77 of 78), though the rows hold.
// There the rows that depend on the others give way, each to one of the unknowns they leave
// undetermined, which the Newton step holds; a step after which a row given way would not hold
// within the run's tolerances is refused, so that no state the rows do not hold is taken.
#include <sundials/sundials_linearsolver.h>
#include <sundials/sundials_matrix.h>
#include <sundials/sundials_nvector.h>

namespace sim {

// KLU on `matrix` (as KluSolver), holding undetermined unknowns where it is singular; `values`
// points to the values of the unknowns at which each matrix is set up, read by the solve, and the
// run's tolerances judge the rows given way: its relative tolerance, and each unknown's absolute
// one, read where `absoluteTolerances` points at each solve.
SUNLinearSolver HoldingSolver(N_Vector y, SUNMatrix matrix, SUNContext ctx, const double* values,
                              double relativeTolerance, const double* absoluteTolerances);

} // namespace sim
