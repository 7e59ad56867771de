// Integration in time by IDA, whose Newton iterations solve with the KLU factorisation of
// dF/dy + cj dF/dy', assembled from the entries the system hands over.
#include "sim/dynamic.h"

#include "consistent_values.h"
#include "sparse_layout.h"

#include <ida/ida.h>
#include <nvector/nvector_serial.h>
#include <sunmatrix/sunmatrix_sparse.h>
#include <sunnonlinsol/sunnonlinsol_newton.h>

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// A switching function at zero after an event, held on the side its branch took while it lies
// within the tolerances of zero: where the integrator starts over, the function still lies within
// rounding of zero, and the same root would be found again. It is free once it leaves that band on
// either side: on its own it has moved clear, on the other it has crossed back (an input that
// touches its threshold and turns back), a crossing found as any other.
struct Handled {
    double side = 0.0; // +1 or -1 while held, 0 once free
    double band = 0.0;
};

struct IdaCallbacks {
    const DaeSystem* system;
    const Layout* layout;
    std::vector<double> entryValues;
    int failure = 0;
    std::vector<Handled> handled; // per switching function
};

int idaResidual(double t, N_Vector y, N_Vector yp, N_Vector r, void* data) {
    auto* cb = static_cast<IdaCallbacks*>(data);
    const int status = cb->system->residuals(t, N_VGetArrayPointer(y), N_VGetArrayPointer(yp),
                                             N_VGetArrayPointer(r));
    if (status < 0) cb->failure = status;
    return status < 0 ? -1 : 0;
}

int idaRoots(double t, N_Vector y, N_Vector yp, double* g, void* data) {
    auto* cb = static_cast<IdaCallbacks*>(data);
    const int status =
        cb->system->switching(t, N_VGetArrayPointer(y), N_VGetArrayPointer(yp), g, nullptr);
    if (status < 0) {
        cb->failure = status;
        return -1;
    }
    for (size_t i = 0; i < cb->handled.size(); ++i) {
        Handled& h = cb->handled[i];
        if (h.side == 0.0) continue;
        if (std::fabs(g[i]) > h.band)
            h.side = 0.0;
        else
            g[i] = h.side * h.band;
    }
    return 0;
}

int jacobianFn(double t, double cj, N_Vector y, N_Vector yp, N_Vector, SUNMatrix J, void* data,
               N_Vector, N_Vector, N_Vector) {
    auto* cb = static_cast<IdaCallbacks*>(data);
    const int status = cb->system->jacobian(t, N_VGetArrayPointer(y), N_VGetArrayPointer(yp),
                                            cb->entryValues.data());
    if (status < 0) {
        cb->failure = status;
        return -1;
    }
    for (size_t e = 0; e < cb->entryValues.size(); ++e)
        if (cb->system->entryOnDerivative[e]) cb->entryValues[e] *= cj;
    Fill(J, *cb->layout, cb->entryValues);
    return 0;
}

// The Newton iteration's convergence test: the integrator's own, except that a correction which
// does not shrink goes on to the iteration limit instead of failing at once. A clip (`fmax2`,
// `fmin2`) makes the first Newton step from its kink leave a variable behind, whose correction
// then comes at the second step: the integrator's test would call that divergence at every step
// size, and the step size would collapse at the kink.
struct NewtonTest {
    double firstNorm = 0.0;
    double errorFactor = 0.0; // rate / (1 - rate): the remaining error per correction
};

constexpr double kMaxRate = 0.9;
constexpr double kStartFactor = 20.0;

int convergenceTest(SUNNonlinearSolver solver, N_Vector, N_Vector correction, double tolerance,
                    N_Vector weights, void* data) {
    auto* test = static_cast<NewtonTest*>(data);
    const double norm = N_VWrmsNorm(correction, weights);
    int iteration = 0;
    SUNNonlinSolGetCurIter(solver, &iteration);
    if (iteration == 0) {
        test->firstNorm = norm;
        test->errorFactor = kStartFactor;
        if (norm <= 1e-4 * tolerance) return SUN_NLS_SUCCESS;
    } else {
        const double rate = std::pow(norm / test->firstNorm, 1.0 / iteration);
        test->errorFactor = rate <= kMaxRate ? rate / (1.0 - rate) : kStartFactor;
    }
    return test->errorFactor * norm <= tolerance ? SUN_NLS_SUCCESS : SUN_NLS_CONTINUE;
}

const char* describeIda(int flag) {
    switch (flag) {
    case IDA_TOO_MUCH_WORK:
        return "the step limit of an output interval was reached";
    case IDA_TOO_MUCH_ACC:
        return "the tolerances asked for more accuracy than the arithmetic gives";
    case IDA_ERR_FAIL:
        return "the error test failed repeatedly (the step size fell to its minimum)";
    case IDA_CONV_FAIL:
    case IDA_NLS_FAIL:
        return "the Newton iteration failed repeatedly (the step size fell to its minimum)";
    case IDA_LSETUP_FAIL:
        return "the Jacobian could not be factored (singular matrix)";
    case IDA_LSOLVE_FAIL:
        return "the linear solve failed";
    case IDA_RES_FAIL:
    case IDA_REP_RES_ERR:
        return "a residual evaluation failed";
    case IDA_MEM_FAIL:
    case IDA_LINIT_FAIL:
        return "the integrator could not allocate its memory";
    default:
        return nullptr;
    }
}

// The output times after 0: every multiple of the interval short of the end, then the end.
std::vector<double> OutputTimes(const DynamicOptions& options) {
    std::vector<double> times;
    for (long k = 1;; ++k) {
        const double t = static_cast<double>(k) * options.interval;
        // A multiple within rounding of the end is the end.
        if (t >= options.endTime * (1.0 - 1e-12)) break;
        times.push_back(t);
    }
    times.push_back(options.endTime);
    return times;
}

// Attempts at the branches of one event: a branch chosen may change what another condition reads
// (a latch reads its own output), so the choice is made again from the consistent values until
// the branches agree with them.
constexpr int kChoicesPerEvent = 8;

// After the switch at an event, holds each switching function the event found, and each that lies
// within the tolerances of zero and moves, on the side its branch took: the side it lies on a
// moment later, where the branches were read. Every other function is free, on its branch's side.
int HoldAtZero(const DaeSystem& system, const DynamicOptions& options, double t, const double* y,
               const double* yp, const std::vector<int>& found, IdaCallbacks& cb) {
    const int n = system.switchingFunctions, size = system.size;
    if (n == 0) return 0;
    std::vector<double> g(n), scale(n), later(n), ahead(size);
    if (const int status = system.switching(t, y, yp, g.data(), scale.data()); status < 0)
        return status;
    const double moment = 1e-8 * std::max(options.interval, std::fabs(t));
    for (int c = 0; c < size; ++c) ahead[c] = y[c] + moment * yp[c];
    if (const int status = system.switching(t, ahead.data(), yp, later.data(), nullptr); status < 0)
        return status;
    for (int i = 0; i < n; ++i) {
        const double band = options.relativeTolerance * scale[i] + options.absoluteTolerance;
        const bool held = found[i] != 0 || (std::fabs(g[i]) <= band && later[i] != g[i]);
        cb.handled[i] = held ? Handled{later[i] > 0.0 ? 1.0 : -1.0, band} : Handled{};
    }
    return 0;
}

// At an event: the branches from here on, and values consistent with them, found as at the start
// of the run (the integrator's own calculation of them starts from the values before the switch:
// it keeps the Jacobian there, and weighs each value by its size there). y and yp are the
// integrator's vectors; `why` receives what kept them from consistent values.
int SwitchBranches(void* ida, const DaeSystem& system, const DynamicOptions& options, double t,
                   std::vector<double>& y, std::vector<double>& yp, N_Vector yv, N_Vector ypv,
                   std::string& why) {
    for (int attempt = 0; attempt < kChoicesPerEvent; ++attempt) {
        if (const int status = system.choose(t, y.data(), yp.data()); status < 0) return status;
        const SolveReport solved = SolveConsistent(system, t, y, yp, options.initialisation);
        if (!solved.converged) {
            why = solved.message;
            return std::min(solved.status, -1);
        }
        IDAReInit(ida, t, yv, ypv);
        if (!system.changed(t, y.data(), yp.data())) return 0;
    }
    return 0;
}

} // namespace

IntegrationReport Integrate(const DaeSystem& system, std::vector<double>& y,
                            std::vector<double>& yp, const DynamicOptions& options) {
    IntegrationReport report;
    const auto output = [&](double t) {
        if (!system.output || system.output(t, y.data(), yp.data()) >= 0) return true;
        report.status = -1;
        report.message = "the values at time " + std::to_string(t) + " could not be recorded";
        return false;
    };
    if (!output(0.0)) return report;
    const Layout layout = Compress(system.size, system.entryRow, system.entryUnknown);
    IdaCallbacks cb{&system, &layout, std::vector<double>(system.entryRow.size()), 0,
                    std::vector<Handled>(system.switchingFunctions)};

    SUNContext ctx = nullptr;
    SUNContext_Create(nullptr, &ctx);
    N_Vector yv = N_VMake_Serial(system.size, y.data(), ctx);
    N_Vector ypv = N_VMake_Serial(system.size, yp.data(), ctx);
    SUNMatrix J = SUNSparseMatrix(system.size, system.size,
                                  static_cast<sunindextype>(layout.rowIndex.size()), CSC_MAT, ctx);
    SUNLinearSolver LS = KluSolver(yv, J, ctx);
    void* ida = IDACreate(ctx);
    IDAInit(ida, idaResidual, 0.0, yv, ypv);
    IDASStolerances(ida, options.relativeTolerance, options.absoluteTolerance);
    IDASetUserData(ida, &cb);
    IDASetLinearSolver(ida, LS, J);
    SUNNonlinearSolver NLS = SUNNonlinSol_Newton(yv, ctx);
    NewtonTest test;
    IDASetNonlinearSolver(ida, NLS);
    SUNNonlinSolSetConvTestFn(NLS, convergenceTest, &test);
    IDASetJacFn(ida, jacobianFn);
    IDASetMaxNumSteps(ida, options.maxStepsPerInterval);
    IDASetMaxStep(ida, options.interval);
    // Nothing is evaluated past the end: the rows may not hold there.
    IDASetStopTime(ida, options.endTime);
    IDASetErrFile(ida, nullptr);
    const bool events = static_cast<bool>(system.choose);
    N_Vector id = nullptr;
    if (events) {
        id = N_VNew_Serial(system.size, ctx);
        for (int c = 0; c < system.size; ++c)
            NV_Ith_S(id, c) =
                c < static_cast<int>(system.differential.size()) && system.differential[c] ? 1.0
                                                                                           : 0.0;
        IDASetId(ida, id);
        // A branch's algebraic variables jump at its switch, and an iround jumps within a step:
        // the error test judges the states, which the algebraic variables follow.
        IDASetSuppressAlg(ida, SUNTRUE);
        if (system.switchingFunctions > 0) IDARootInit(ida, system.switchingFunctions, idaRoots);
    }
    // With conditions that change without a crossing, every step ends with a look at them.
    const int mode = system.discreteConditions || system.accepted ? IDA_ONE_STEP : IDA_NORMAL;

    int flag = IDA_SUCCESS;
    const auto accept = [&] {
        return system.accepted ? system.accepted(report.reachedTime, y.data(), yp.data()) : 0;
    };
    bool recorded = true;
    std::string switchFault;
    // The steps of the integrations before the last restart at an event.
    long earlierSteps = 0;
    const auto steps = [&] {
        long n = 0;
        IDAGetNumSteps(ida, &n);
        return earlierSteps + n;
    };
    for (double tout : OutputTimes(options)) {
        double& reached = report.reachedTime;
        const long stepsBefore = steps();
        while (flag >= 0 && cb.failure == 0 && reached < tout) {
            // An event within rounding of the output time is at it: no step is that short.
            if (tout - reached <= 1e-12 * std::max(1.0, std::fabs(tout))) {
                reached = tout;
                break;
            }
            if (steps() - stepsBefore >= options.maxStepsPerInterval) {
                flag = IDA_TOO_MUCH_WORK;
                break;
            }
            // An event at an output time comes first: the output shows the values after it.
            const double event = system.nextTimeEvent ? system.nextTimeEvent(reached) : tout;
            // So is one within rounding after it, which the next stretch would take for past.
            const bool toEvent = event <= tout + 1e-12 * std::max(1.0, std::fabs(tout));
            const double stop = toEvent ? std::min(event, tout) : tout;
            IDASetStopTime(ida, stop);
            // On a failure the integrator hands back the last step it completed.
            flag = IDASolve(ida, stop, &reached, yv, ypv, mode);
            if (flag < 0 || cb.failure < 0 || !events) break;
            // A crossing within rounding of the start is at it: a comparison at zero there that
            // leaves zero on the side its outcome at zero does not take.
            if (flag == IDA_ROOT_RETURN && reached <= 1e-12) reached = 0.0;
            if (const int status = accept(); status < 0) {
                flag = status;
                break;
            }
            const bool atTimeEvent = toEvent && reached >= stop;
            if (flag == IDA_ROOT_RETURN || atTimeEvent ||
                (system.discreteConditions && system.changed(reached, y.data(), yp.data()))) {
                report.eventTimes.push_back(reached);
                std::vector<int> found(system.switchingFunctions);
                if (flag == IDA_ROOT_RETURN) IDAGetRootInfo(ida, found.data());
                earlierSteps = steps();
                std::string why;
                if (const int status =
                        SwitchBranches(ida, system, options, reached, y, yp, yv, ypv, why);
                    status < 0) {
                    flag = status;
                    switchFault = "the values after the switch at time " + std::to_string(reached) +
                                  " could not be made consistent" + (why.empty() ? "" : ": " + why);
                    break;
                }
                if (const int status =
                        HoldAtZero(system, options, reached, y.data(), yp.data(), found, cb);
                    status < 0) {
                    flag = status;
                    break;
                }
                if (const int status = accept(); status < 0) {
                    flag = status;
                    break;
                }
            }
        }
        if (flag < 0 || cb.failure < 0 || !(recorded = output(reached))) break;
    }
    report.steps = steps();
    report.completed = flag >= 0 && cb.failure == 0 && recorded;
    if (recorded) report.status = cb.failure < 0 ? cb.failure : flag;
    if (!report.completed && recorded)
        report.message =
            cb.failure < 0 ? "a library object returned status " + std::to_string(cb.failure)
            : !switchFault.empty() ? switchFault
            : describeIda(flag)    ? describeIda(flag)
                                   : "the integrator failed with flag " + std::to_string(flag);

    IDAFree(&ida);
    if (id) N_VDestroy(id);
    SUNNonlinSolFree(NLS);
    SUNLinSolFree(LS);
    SUNMatDestroy(J);
    N_VDestroy(ypv);
    N_VDestroy(yv);
    SUNContext_Free(&ctx);
    return report;
}

} // namespace sim
