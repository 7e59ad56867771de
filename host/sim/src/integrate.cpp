// Integration in time by IDA, whose Newton iterations solve with the KLU factorisation of
// dF/dy + cj dF/dy', assembled from the entries the system hands over.
#include "sim/dynamic.h"

#include "consistent_values.h"
#include "event_branches.h"
#include "holding_solver.h"
#include "refreshing_newton.h"
#include "sparse_layout.h"
#include "step_turns.h"

#include <ida/ida.h>
#include <nvector/nvector_serial.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// The switching functions where the integrator last evaluated them, before any hold, and their
// slopes: at the end of each step, where the scan for turns within it reads them.
struct Evaluated {
    double time = -1.0;
    std::vector<double> g, slope;
};

struct IdaCallbacks {
    const DaeSystem* system;
    const Layout* layout;
    std::vector<double> entryValues;
    std::vector<double> jacobianAt; // the values of the last Jacobian
    int failure = 0;
    std::vector<Handled> handled; // per switching function
    Evaluated evaluated;
};

// A point whose rows cannot be evaluated (a routine refuses the state a Newton iterate of a step
// across a phase change hands it) is no failure of the run: the integrator's recoverable status
// makes it try the step again, shorter. The run stops only where it can go no further.
int idaResidual(double t, N_Vector y, N_Vector yp, N_Vector r, void* data) {
    auto* cb = static_cast<IdaCallbacks*>(data);
    return cb->system->residuals(t, N_VGetArrayPointer(y), N_VGetArrayPointer(yp),
                                 N_VGetArrayPointer(r)) < 0
               ? 1
               : 0;
}

int idaRoots(double t, N_Vector y, N_Vector yp, double* g, void* data) {
    auto* cb = static_cast<IdaCallbacks*>(data);
    Evaluated& evaluated = cb->evaluated;
    const int status = cb->system->switching(t, N_VGetArrayPointer(y), N_VGetArrayPointer(yp), g,
                                             nullptr, evaluated.slope.data());
    if (status < 0) {
        cb->failure = status;
        return -1;
    }
    evaluated.time = t;
    std::copy(g, g + evaluated.g.size(), evaluated.g.begin());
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
    if (cb->system->jacobian(t, N_VGetArrayPointer(y), N_VGetArrayPointer(yp),
                             cb->entryValues.data()) < 0)
        return 1;
    std::copy(N_VGetArrayPointer(y), N_VGetArrayPointer(y) + cb->jacobianAt.size(),
              cb->jacobianAt.begin());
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
    double norm = 0.0;        // of the last correction judged, which the iteration reads too
};

constexpr double kMaxRate = 0.9;
constexpr double kStartFactor = 20.0;
// Newton iterations of one step. A step across a kink of the rows (a phase that vanishes, its
// complementarity at the corner) converges only at a linear rate with the Jacobian of the step's
// start, at every step size: the integrator's default of 4 gave up there (a stream's enthalpy
// rising past its dew point at a relative tolerance of 1e-10).
constexpr int kNewtonIterations = 10;

int convergenceTest(SUNNonlinearSolver solver, N_Vector, N_Vector correction, double tolerance,
                    N_Vector weights, void* data) {
    auto* test = static_cast<NewtonTest*>(data);
    const double norm = test->norm = N_VWrmsNorm(correction, weights);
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
        return "a residual evaluation failed";
    case IDA_REP_RES_ERR:
        return "the rows were refused at every shorter step tried";
    case IDA_FIRST_RES_FAIL:
        return "the rows were refused at the first step";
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

// The switching functions and their slopes along the integrator's last step: at the time it
// reached, from the values it handed back in `y` and `yp`; within it, from its interpolant.
// `scratch` and `scratchRates` are vectors of the system's size.
class Interpolant {
public:
    Interpolant(void* ida, const DaeSystem& system, const Evaluated& evaluated,
                const double& reached, const double* y, const double* yp, N_Vector scratch,
                N_Vector scratchRates)
        : m_ida(ida), m_system(system), m_evaluated(evaluated), m_reached(reached), m_y(y),
          m_yp(yp), m_scratch(scratch), m_scratchRates(scratchRates) {}

    int operator()(double t, double* g, double* slope) {
        if (t == m_reached && t == m_evaluated.time) {
            std::copy(m_evaluated.g.begin(), m_evaluated.g.end(), g);
            std::copy(m_evaluated.slope.begin(), m_evaluated.slope.end(), slope);
            return 0;
        }
        if (t == m_reached) return m_system.switching(t, m_y, m_yp, g, nullptr, slope);
        if (IDAGetDky(m_ida, t, 0, m_scratch) < 0 || IDAGetDky(m_ida, t, 1, m_scratchRates) < 0)
            return -1;
        return m_system.switching(t, N_VGetArrayPointer(m_scratch),
                                  N_VGetArrayPointer(m_scratchRates), g, nullptr, slope);
    }

private:
    void* m_ida;
    const DaeSystem& m_system;
    const Evaluated& m_evaluated;
    const double& m_reached;
    const double *m_y, *m_yp;
    N_Vector m_scratch, m_scratchRates;
};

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
    // The algebraic variables the error test judges start along their slopes.
    if (system.choose) {
        if (const int status = AlgebraicSlopes(system, 0.0, y, yp); status < 0) {
            report.status = status;
            report.message = "the rows could not be evaluated a moment after the start";
            return report;
        }
    }
    const Layout layout = Compress(system.size, system.entryRow, system.entryUnknown);
    IdaCallbacks cb{&system,
                    &layout,
                    std::vector<double>(system.entryRow.size()),
                    std::vector<double>(system.size),
                    0,
                    std::vector<Handled>(system.switchingFunctions),
                    Evaluated{-1.0, std::vector<double>(system.switchingFunctions),
                              std::vector<double>(system.switchingFunctions)}};

    SUNContext ctx = nullptr;
    SUNContext_Create(nullptr, &ctx);
    N_Vector yv = N_VMake_Serial(system.size, y.data(), ctx);
    N_Vector ypv = N_VMake_Serial(system.size, yp.data(), ctx);
    SUNMatrix J = SUNSparseMatrix(system.size, system.size,
                                  static_cast<sunindextype>(layout.rowIndex.size()), CSC_MAT, ctx);
    SUNLinearSolver LS = HoldingSolver(yv, J, ctx, cb.jacobianAt.data(), options.relativeTolerance,
                                       options.absoluteTolerance);
    void* ida = IDACreate(ctx);
    IDAInit(ida, idaResidual, 0.0, yv, ypv);
    IDASStolerances(ida, options.relativeTolerance, options.absoluteTolerance);
    IDASetUserData(ida, &cb);
    IDASetLinearSolver(ida, LS, J);
    NewtonTest test;
    SUNNonlinearSolver NLS = RefreshingNewton(yv, ctx, &test.norm);
    IDASetNonlinearSolver(ida, NLS);
    SUNNonlinSolSetConvTestFn(NLS, convergenceTest, &test);
    IDASetJacFn(ida, jacobianFn);
    IDASetMaxNumSteps(ida, options.maxStepsPerInterval);
    IDASetMaxNonlinIters(ida, kNewtonIterations);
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
                c < static_cast<int>(system.judged.size()) && system.judged[c] ? 1.0 : 0.0;
        IDASetId(ida, id);
        // A branch's algebraic variables jump at its switch, and those a rounding moves jump
        // within a step: the error test judges the states, which the other algebraic variables
        // follow, and those the switching functions read.
        IDASetSuppressAlg(ida, SUNTRUE);
        if (system.switchingFunctions > 0) IDARootInit(ida, system.switchingFunctions, idaRoots);
    }
    // With conditions that change without a crossing, every step ends with a look at them; with
    // switching functions, every step ends with a look for a pair of crossings within it.
    const int mode =
        system.discreteConditions || system.accepted || (events && system.switchingFunctions > 0)
            ? IDA_ONE_STEP
            : IDA_NORMAL;
    N_Vector scratch = N_VClone(yv), scratchDerivatives = N_VClone(yv);
    Interpolant interpolant(ida, system, cb.evaluated, report.reachedTime, y.data(), yp.data(),
                            scratch, scratchDerivatives);
    StepTurns turns(events ? system.switchingFunctions : 0,
                    [&](double t, double* g, double* slope) { return interpolant(t, g, slope); });
    std::vector<char> held(system.switchingFunctions);
    std::vector<int> turned(system.switchingFunctions);

    int flag = IDA_SUCCESS;
    const auto accept = [&] {
        return system.accepted ? system.accepted(report.reachedTime, y.data(), yp.data()) : 0;
    };
    bool recorded = true;
    std::string switchFault;
    // What the integrator counts since its last restart at an event (which starts its counts
    // afresh), added to `earlier`, the counts of the integrations before.
    const auto counted = [&](int (*count)(void*, long*), long earlier) {
        long n = 0;
        count(ida, &n);
        return earlier + n;
    };
    long earlierSteps = 0, earlierIterations = 0, earlierFailures = 0;
    const auto steps = [&] { return counted(IDAGetNumSteps, earlierSteps); };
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
            const double from = reached;
            // On a failure the integrator hands back the last step it completed.
            flag = IDASolve(ida, stop, &reached, yv, ypv, mode);
            if (flag < 0 || cb.failure < 0 || !events) break;
            std::vector<int> found(system.switchingFunctions);
            if (flag == IDA_ROOT_RETURN) IDAGetRootInfo(ida, found.data());
            // A pair of crossings within the step, before any crossing the integrator found.
            for (size_t i = 0; i < held.size(); ++i) held[i] = cb.handled[i].side != 0.0;
            double turn = reached;
            if (const int status = turns.Scan(from, reached, held, turn, turned); status < 0) {
                flag = status;
                break;
            }
            if (turn < reached) {
                reached = turn;
                found = turned;
                IDAGetDky(ida, turn, 0, yv);
                IDAGetDky(ida, turn, 1, ypv);
                flag = IDA_ROOT_RETURN;
            }
            // A crossing within rounding of the start is at it: a comparison at zero there that
            // leaves zero on the side its outcome at zero does not take.
            if (flag == IDA_ROOT_RETURN && reached <= 1e-12) reached = 0.0;
            if (const int status = accept(); status < 0) {
                flag = status;
                break;
            }
            const bool atTimeEvent = toEvent && reached >= stop;
            bool changed = false;
            if (system.discreteConditions && flag != IDA_ROOT_RETURN && !atTimeEvent) {
                if (const int status = Changed(system, options, reached, y.data(), yp.data(), {},
                                               system.moved, changed);
                    status < 0) {
                    flag = status;
                    break;
                }
            }
            if (flag == IDA_ROOT_RETURN || atTimeEvent || changed) {
                report.eventTimes.push_back(reached);
                turns.Restart();
                earlierSteps = steps();
                earlierIterations = counted(IDAGetNumNonlinSolvIters, earlierIterations);
                earlierFailures = counted(IDAGetNumNonlinSolvConvFails, earlierFailures);
                std::string why;
                if (const int status =
                        SwitchBranches(ida, system, options, reached, found, y, yp, yv, ypv, why);
                    status < 0) {
                    flag = status;
                    switchFault = "the values after the switch at time " + std::to_string(reached) +
                                  " could not be made consistent" + (why.empty() ? "" : ": " + why);
                    break;
                }
                if (const int status = HoldAtZero(system, options, reached, y.data(), yp.data(),
                                                  found, cb.handled);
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
    report.newtonIterations = counted(IDAGetNumNonlinSolvIters, earlierIterations);
    report.newtonFailures = counted(IDAGetNumNonlinSolvConvFails, earlierFailures);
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
    N_VDestroy(scratchDerivatives);
    N_VDestroy(scratch);
    SUNNonlinSolFree(NLS);
    SUNLinSolFree(LS);
    SUNMatDestroy(J);
    N_VDestroy(ypv);
    N_VDestroy(yv);
    SUNContext_Free(&ctx);
    return report;
}

} // namespace sim
