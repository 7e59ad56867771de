#include "refreshing_newton.h"

#include <cmath>
#include <new>

namespace sim {
namespace {

// How often a step's iteration makes its Jacobian afresh at the iterate it reached.
constexpr int kRefreshes = 3;
// A correction larger than this share of the last is not shrinking.
constexpr double kShrinking = 0.9;

struct Newton {
    SUNNonlinSolSysFn system = nullptr;
    SUNNonlinSolLSetupFn setup = nullptr;
    SUNNonlinSolLSolveFn solve = nullptr;
    SUNNonlinSolConvTestFn test = nullptr;
    void* testData = nullptr;
    N_Vector delta = nullptr;
    const double* correctionNorm = nullptr;
    int maxIterations = 4;
    int iteration = 0;
    long iterations = 0, failures = 0;
};

Newton& NewtonOf(SUNNonlinearSolver s) {
    return *static_cast<Newton*>(s->content);
}

SUNNonlinearSolver_Type NewtonType(SUNNonlinearSolver) {
    return SUNNONLINEARSOLVER_ROOTFIND;
}

int NewtonInitialize(SUNNonlinearSolver s) {
    const Newton& n = NewtonOf(s);
    return n.system && n.solve && n.test ? SUN_NLS_SUCCESS : SUN_NLS_MEM_NULL;
}

// The iteration from the correction the integrator hands over (to its predicted values, which it
// passes too, unread), `correction` receiving the correction reached; the first Jacobian made
// where the integrator asks (`setupFirst`). The iterations and failures are counted for this solve
// alone: the integrator adds them up after each.
int NewtonSolve(SUNNonlinearSolver s, N_Vector, N_Vector correction, N_Vector weights,
                double tolerance, booleantype setupFirst, void* mem) {
    Newton& n = NewtonOf(s);
    n.iterations = n.failures = 0;
    booleantype current = SUNFALSE;
    bool setup = setupFirst;
    int status = SUN_NLS_SUCCESS;
    for (int refresh = 0;; ++refresh) {
        // The residuals at the iterate; the Jacobian there where it is to be made.
        status = n.system(correction, n.delta, mem);
        if (status != SUN_NLS_SUCCESS) break;
        if (setup && n.setup) {
            status = n.setup(refresh > 0, &current, mem);
            if (status != SUN_NLS_SUCCESS) break;
        }
        // Once a correction does not shrink (iterates cycling about a kink of the rows, each
        // side's slopes sending them to the other), each iterate's Jacobian is made at it.
        double last = HUGE_VAL;
        bool each = false;
        for (n.iteration = 0;;) {
            ++n.iterations;
            // The step solves J d = F and is taken off the correction, where J d = -F would be
            // added to it: the same values to the last bit (the solve is linear, a negation
            // exact), without a pass over the vector to negate F. The test reads only its norm.
            status = n.solve(n.delta, mem);
            if (status != SUN_NLS_SUCCESS) break;
            N_VLinearSum(1.0, correction, -1.0, n.delta, correction);
            status = n.test(s, correction, n.delta, tolerance, weights, n.testData);
            if (status == SUN_NLS_SUCCESS) return SUN_NLS_SUCCESS;
            if (status != SUN_NLS_CONTINUE) break;
            if (++n.iteration >= n.maxIterations) {
                status = SUN_NLS_CONV_RECVR;
                break;
            }
            const double size = *n.correctionNorm;
            each = each || !(size < kShrinking * last);
            last = size;
            status = n.system(correction, n.delta, mem);
            if (status != SUN_NLS_SUCCESS) break;
            if (each && n.setup) {
                status = n.setup(SUNTRUE, &current, mem);
                if (status != SUN_NLS_SUCCESS) break;
            }
        }
        // A recoverable failure makes the Jacobian afresh at the iterate reached, a few times.
        if (status <= 0 || !n.setup || refresh + 1 >= kRefreshes) break;
        ++n.failures;
        setup = true;
    }
    ++n.failures;
    return status;
}

int NewtonFree(SUNNonlinearSolver s) {
    if (!s) return SUN_NLS_SUCCESS;
    if (s->content) {
        Newton& n = NewtonOf(s);
        if (n.delta) N_VDestroy(n.delta);
        delete &n;
        s->content = nullptr;
    }
    SUNNonlinSolFreeEmpty(s);
    return SUN_NLS_SUCCESS;
}

int NewtonSystem(SUNNonlinearSolver s, SUNNonlinSolSysFn f) {
    NewtonOf(s).system = f;
    return SUN_NLS_SUCCESS;
}

int NewtonSetup(SUNNonlinearSolver s, SUNNonlinSolLSetupFn f) {
    NewtonOf(s).setup = f;
    return SUN_NLS_SUCCESS;
}

int NewtonLinearSolve(SUNNonlinearSolver s, SUNNonlinSolLSolveFn f) {
    NewtonOf(s).solve = f;
    return SUN_NLS_SUCCESS;
}

int NewtonTest(SUNNonlinearSolver s, SUNNonlinSolConvTestFn f, void* data) {
    NewtonOf(s).test = f;
    NewtonOf(s).testData = data;
    return SUN_NLS_SUCCESS;
}

int NewtonMaxIterations(SUNNonlinearSolver s, int most) {
    if (most < 1) return SUN_NLS_ILL_INPUT;
    NewtonOf(s).maxIterations = most;
    return SUN_NLS_SUCCESS;
}

int NewtonIterations(SUNNonlinearSolver s, long* iterations) {
    *iterations = NewtonOf(s).iterations;
    return SUN_NLS_SUCCESS;
}

int NewtonIteration(SUNNonlinearSolver s, int* iteration) {
    *iteration = NewtonOf(s).iteration;
    return SUN_NLS_SUCCESS;
}

int NewtonFailures(SUNNonlinearSolver s, long* failures) {
    *failures = NewtonOf(s).failures;
    return SUN_NLS_SUCCESS;
}

} // namespace

SUNNonlinearSolver RefreshingNewton(N_Vector y, SUNContext ctx, const double* correctionNorm) {
    SUNNonlinearSolver s = SUNNonlinSolNewEmpty(ctx);
    if (!s) return nullptr;
    auto* n = new (std::nothrow) Newton;
    s->content = n;
    if (n) n->correctionNorm = correctionNorm;
    s->ops->gettype = NewtonType;
    s->ops->initialize = NewtonInitialize;
    s->ops->solve = NewtonSolve;
    s->ops->free = NewtonFree;
    s->ops->setsysfn = NewtonSystem;
    s->ops->setlsetupfn = NewtonSetup;
    s->ops->setlsolvefn = NewtonLinearSolve;
    s->ops->setctestfn = NewtonTest;
    s->ops->setmaxiters = NewtonMaxIterations;
    s->ops->getnumiters = NewtonIterations;
    s->ops->getcuriter = NewtonIteration;
    s->ops->getnumconvfails = NewtonFailures;
    if (!n || !(n->delta = N_VClone(y))) {
        NewtonFree(s);
        return nullptr;
    }
    return s;
}

} // namespace sim
