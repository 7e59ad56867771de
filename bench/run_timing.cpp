// The wrapped entry points of run_timing.h. The linker sends the driver's calls of each wrapped
// function `f` to `__wrap_f` here, which reaches the original as `__real_f`.
#include "run_timing.h"

#include <ida/ida.h>
#include <klu.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// One object shared by all the wrappers. It holds a single residual and a single Jacobian
// callback, those registered last, so integrators that are live together must use the same ones.
struct State {
    bench::RunTiming timing;
    IDAResFn residual = nullptr;
    IDALsJacFn jacobian = nullptr;
    int live = 0; // integrators created and not yet released
    // Set when `live` goes from 0 to 1 and read when it returns to 0, so overlapping integrators
    // share one span.
    Clock::time_point started;
};

// The static is built on the first call, so a wrapper reached during static initialisation still
// finds it constructed.
State& state() {
    static State s;
    return s;
}

// Adds the time of `call` to `seconds`.
template <class F> auto Timed(double& seconds, F&& call) {
    // The time is added only once `call` has returned, and its result is kept in a variable so
    // that the clock can be read in between; `call` must therefore return a value.
    const Clock::time_point start = Clock::now();
    auto result = call();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

// Handed to IDA in place of the driver's residual, so it must keep IDAResFn's signature. `data`
// passes through untouched and the return code goes back to IDA, which acts on failures as before.
// The count rises before the call, so failed evaluations are included.
int TimedResidual(double t, N_Vector y, N_Vector yp, N_Vector r, void* data) {
    State& s = state();
    ++s.timing.residuals;
    return Timed(s.timing.residualSeconds, [&] { return s.residual(t, y, yp, r, data); });
}

// Works as TimedResidual does, with its own counter and seconds.
int TimedJacobian(double t, double cj, N_Vector y, N_Vector yp, N_Vector r, SUNMatrix J, void* data,
                  N_Vector a, N_Vector b, N_Vector c) {
    State& s = state();
    ++s.timing.jacobians;
    return Timed(s.timing.jacobianSeconds,
                 [&] { return s.jacobian(t, cj, y, yp, r, J, data, a, b, c); });
}

// KLU's time counts while an integrator is live: the run's, not its initialisation's.
template <class F> auto InKlu(F&& call) {
    State& s = state();
    return s.live > 0 ? Timed(s.timing.kluSeconds, call) : call();
}

} // namespace

extern "C" {

// These names are resolved by the linker's wrapping. C linkage carries no parameter types, so a
// declaration that differs from the library's would still link and then pass wrong arguments.
void* __real_IDACreate(SUNContext ctx);
int __real_IDAInit(void* ida, IDAResFn res, double t0, N_Vector y, N_Vector yp);
int __real_IDASetJacFn(void* ida, IDALsJacFn jac);
void __real_IDAFree(void** ida);
klu_l_symbolic* __real_klu_l_analyze(SuiteSparse_long n, SuiteSparse_long* p, SuiteSparse_long* i,
                                     klu_l_common* common);
klu_l_numeric* __real_klu_l_factor(SuiteSparse_long* p, SuiteSparse_long* i, double* x,
                                   klu_l_symbolic* symbolic, klu_l_common* common);
SuiteSparse_long __real_klu_l_refactor(SuiteSparse_long* p, SuiteSparse_long* i, double* x,
                                       klu_l_symbolic* symbolic, klu_l_numeric* numeric,
                                       klu_l_common* common);
SuiteSparse_long __real_klu_l_solve(klu_l_symbolic* symbolic, klu_l_numeric* numeric,
                                    SuiteSparse_long d, SuiteSparse_long n, double* b,
                                    klu_l_common* common);
SuiteSparse_long __real_klu_l_rcond(klu_l_symbolic* symbolic, klu_l_numeric* numeric,
                                    klu_l_common* common);

void* __wrap_IDACreate(SUNContext ctx) {
    void* ida = __real_IDACreate(ctx);
    // A failed creation is not counted, which keeps `live` in step with the releases. The
    // post-increment yields 0 for the first live integrator only; a second one sees 1 and leaves
    // `started` alone.
    if (ida && state().live++ == 0) state().started = Clock::now();
    return ida;
}

int __wrap_IDAInit(void* ida, IDAResFn res, double t0, N_Vector y, N_Vector yp) {
    // Stored before the real call, so TimedResidual has its target by the time IDA can call it.
    state().residual = res;
    return __real_IDAInit(ida, TimedResidual, t0, y, yp);
}

int __wrap_IDASetJacFn(void* ida, IDALsJacFn jac) {
    state().jacobian = jac;
    // A null Jacobian stays null, leaving IDA to its own handling of that case; the wrapper would
    // call through a null pointer.
    return __real_IDASetJacFn(ida, jac ? TimedJacobian : nullptr);
}

void __wrap_IDAFree(void** ida) {
    State& s = state();
    if (ida && *ida) {
        // IDA's counters must be read before the real release destroys them. The zeros make a
        // getter that writes nothing add nothing.
        long steps = 0, iterations = 0, convergence = 0, errorTests = 0;
        IDAGetNumSteps(*ida, &steps);
        IDAGetNumNonlinSolvIters(*ida, &iterations);
        IDAGetNumNonlinSolvConvFails(*ida, &convergence);
        IDAGetNumErrTestFails(*ida, &errorTests);
        // Sums over integrators: two released after 40 and 60 steps give 100.
        s.timing.steps += steps;
        s.timing.iterations += iterations;
        s.timing.convergenceFailures += convergence;
        s.timing.errorTestFailures += errorTests;
        // Only the last release closes the span. Integrators created at 0 s and 2 s and released
        // at 5 s and 6 s add 6 s, not 5 + 4.
        if (--s.live == 0)
            s.timing.integration += std::chrono::duration<double>(Clock::now() - s.started).count();
    }
    __real_IDAFree(ida);
}

klu_l_symbolic* __wrap_klu_l_analyze(SuiteSparse_long n, SuiteSparse_long* p, SuiteSparse_long* i,
                                     klu_l_common* common) {
    return InKlu([&] { return __real_klu_l_analyze(n, p, i, common); });
}

klu_l_numeric* __wrap_klu_l_factor(SuiteSparse_long* p, SuiteSparse_long* i, double* x,
                                   klu_l_symbolic* symbolic, klu_l_common* common) {
    // Counted under the same condition that InKlu times by, so count and seconds cover the same
    // calls, failed ones included.
    if (state().live > 0) ++state().timing.factorisations;
    return InKlu([&] { return __real_klu_l_factor(p, i, x, symbolic, common); });
}

SuiteSparse_long __wrap_klu_l_refactor(SuiteSparse_long* p, SuiteSparse_long* i, double* x,
                                       klu_l_symbolic* symbolic, klu_l_numeric* numeric,
                                       klu_l_common* common) {
    // Shares the counter with klu_l_factor.
    if (state().live > 0) ++state().timing.factorisations;
    return InKlu([&] { return __real_klu_l_refactor(p, i, x, symbolic, numeric, common); });
}

SuiteSparse_long __wrap_klu_l_solve(klu_l_symbolic* symbolic, klu_l_numeric* numeric,
                                    SuiteSparse_long d, SuiteSparse_long n, double* b,
                                    klu_l_common* common) {
    // Solves, like the analysis and the rcond estimate, add to KLU's seconds but to no counter.
    return InKlu([&] { return __real_klu_l_solve(symbolic, numeric, d, n, b, common); });
}

SuiteSparse_long __wrap_klu_l_rcond(klu_l_symbolic* symbolic, klu_l_numeric* numeric,
                                    klu_l_common* common) {
    return InKlu([&] { return __real_klu_l_rcond(symbolic, numeric, common); });
}

} // extern "C"

namespace bench {

void ResetRunTiming() {
    // Clears the figures only. `live`, `started` and the callbacks stay, since an integrator still
    // live needs them for its evaluations and its release.
    state().timing = {};
}

const RunTiming& LastRunTiming() {
    // A reference to the running totals: copy it to keep one run's figures past the next run or
    // reset.
    return state().timing;
}

} // namespace bench
