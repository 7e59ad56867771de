#include "sim/sparse_system.h"

#include "bounds.h"
#include "narrowed.h"
#include "sim/singularity.h"
#include "sparse_layout.h"

#include <kinsol/kinsol.h>
#include <nvector/nvector_serial.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// Keeps the system's callbacks within the unknowns' bounds around a solver that knows none. A
// trial point of the line search that passes a bound is evaluated with that unknown moved back
// short of it: to a hundredth of the way from the bound to where the Newton step started, as
// interior methods keep a step off a bound, since a Jacobian at a phase fraction of exactly zero
// may be singular. Each Newton step starts from the point so evaluated, so the search runs along
// the path the callbacks see, and the answer is that point of the last iterate.
class Projection {
public:
    Projection(const SparseSystem& system, const std::vector<double>& base)
        : m_system(system), m_base(base), m_lower(system.lower), m_upper(system.upper) {
        if (!system.lower.empty()) m_inside.resize(system.unknowns);
    }
    // The values the callbacks receive for the trial point `u`.
    const double* Inside(const double* u) {
        if (m_inside.empty()) return u;
        for (int j = 0; j < m_system.unknowns; ++j) m_inside[j] = Moved(u[j], j);
        return m_inside.data();
    }
    // Moves the point a step starts from to where it was evaluated.
    void Project(double* u) {
        if (m_inside.empty()) return;
        std::copy_n(Inside(u), m_inside.size(), u);
    }
    // Holds within its declared bounds each unknown that the point last handed to the callbacks
    // put past them; whether there was any. Release() undoes it.
    bool HoldDeclared() {
        if (m_inside.empty() || m_system.declaredLower.empty()) return false;
        m_held.clear();
        for (int j = 0; j < m_system.unknowns; ++j)
            if (m_inside[j] < m_system.declaredLower[j] ||
                m_inside[j] > m_system.declaredUpper[j]) {
                m_held.push_back({j, m_lower[j], m_upper[j]});
                m_lower[j] = m_system.declaredLower[j];
                m_upper[j] = m_system.declaredUpper[j];
            }
        return !m_held.empty();
    }
    void Release() {
        for (const Held& h : m_held) {
            m_lower[h.unknown] = h.lower;
            m_upper[h.unknown] = h.upper;
        }
        m_held.clear();
    }

private:
    static constexpr double kShortOfBound = 0.01;
    double Moved(double x, int j) const {
        const double lower = m_lower[j];
        const double upper = std::max(lower, m_upper[j]);
        if (!(x < lower || x > upper)) return x; // within, or not a number for the checks to name
        const double bound = x < lower ? lower : upper;
        // A point past the bound by its rounding is the bound's, which a point short of it by a
        // share of the step would approach only by that share a step.
        if (RoundingPast(x, {lower, upper})) return bound;
        return std::clamp(bound + kShortOfBound * (m_base[j] - bound), lower, upper);
    }
    struct Held {
        int unknown;
        double lower, upper; // its bounds before it was held
    };
    const SparseSystem& m_system;
    const std::vector<double>& m_base; // where the Newton step started
    std::vector<double> m_lower, m_upper;
    std::vector<double> m_inside;
    std::vector<Held> m_held; // by the last HoldDeclared
};

struct Callbacks {
    Callbacks(const SparseSystem& s, const Layout& l, const std::vector<double>& start, double tol)
        : system(&s), layout(&l), rows(EntriesByRow(s)), entryValues(s.entryRow.size()),
          accepted(start), projection(s, accepted), tolerance(tol), raw(s.rows), rawAt(s.unknowns) {
    }
    const SparseSystem* system;
    const Layout* layout;
    RowEntries rows;
    std::vector<double> entryValues;
    // The last iterate the solver accepted: the start, then each point it takes a Newton step
    // from (a fresh Jacobian at every step).
    std::vector<double> accepted;
    Projection projection;
    int failure = 0;
    bool started = false;  // the residuals were evaluated at the start
    double tolerance;      // of the rows, as RowsHold judges them
    bool held = false;     // the iteration ended at an iterate whose rows hold
    int trials = 0;        // evaluations of the residuals since the last Jacobian
    bool endless = false;  // the line search was ended at kLineSearchEvaluations
    bool jacobian = false; // entryValues hold a Jacobian, at the last accepted iterate
    // The trial point of the line search whose rows hold, where the iteration ended there.
    std::vector<double> heldTrial;
    Judged judged; // where the rows were last judged
    // The solver's linear solver and matrix, and whether it holds the factorisation of the
    // Jacobian of the last step.
    SUNContext ctx = nullptr;
    SUNLinearSolver solver = nullptr;
    SUNMatrix matrix = nullptr;
    bool factored = false;
    // The residuals of the last evaluation as the rows gave them, and the point of it.
    std::vector<double> raw, rawAt;
    // Ready for the solver to run again from x.
    void Restart(const std::vector<double>& x) {
        accepted = x;
        started = held = endless = jacobian = factored = false;
        trials = 0;
        heldTrial.clear();
    }
};

// A trial point of the line search whose residuals cannot be evaluated (a routine that finds no
// state there) or measured (Measurable) is answered as one far worse than any the iteration
// accepts, so that the line search shortens the step. (The solver itself recovers from a failure
// only at a step's first trial, not while it backtracks.) Only a failure at the start ends the
// solve; one at a trial point stays the last evaluation's failure until an evaluation succeeds.
constexpr double kRefusedResidual = kMeasurableResidual;

// The line search's evaluations in one Newton step, past any it makes of itself (a few tens:
// backtracking to its least step, or lengthening to its longest). It narrows on a point it has
// evaluated before and only stops where that point meets its test again; residuals that are not
// the same at the same point (a routine warm-started from its last answer, at a kink of that
// answer) never do, and it would evaluate that point for ever.
constexpr int kLineSearchEvaluations = 500;

// A row of large terms stands at their rounding (1e-9 in a K-value of 1e5), which moves at
// random from one trial point to the next and would swamp, in the line search's norm, a row of
// small terms still short of a tight tolerance (the line search could then reduce nothing). The
// solver sees such a row, where it holds as the solve judges it (RowHolds), at zero: its terms
// are the sizes at the trial point of the entries at the last Jacobian (none before the first,
// nor after a Jacobian that failed).
int residualFn(N_Vector u, N_Vector f, void* data) {
    auto* cb = static_cast<Callbacks*>(data);
    if (++cb->trials > kLineSearchEvaluations) {
        cb->endless = true;
        return -1;
    }
    double* r = N_VGetArrayPointer(f);
    const double* x = cb->projection.Inside(N_VGetArrayPointer(u));
    int status = cb->system->residuals(x, r);
    // A point refused with unknowns past their declared bounds is evaluated with them held within
    // those bounds; where that point is not refused, they stay held for the rest of the solve.
    if (status < 0 && cb->projection.HoldDeclared()) {
        x = cb->projection.Inside(N_VGetArrayPointer(u));
        status = cb->system->residuals(x, r);
        if (status < 0) cb->projection.Release();
    }
    const bool measured = status >= 0 && std::all_of(r, r + cb->system->rows, Measurable);
    cb->failure = std::min(status, 0);
    std::copy(r, r + cb->system->rows, cb->raw.begin());
    std::copy(x, x + cb->system->unknowns, cb->rawAt.begin());
    const bool hold = measured && cb->jacobian &&
                      DropRounding(*cb->system, cb->rows, x, cb->entryValues.data(), r,
                                   cb->tolerance, cb->judged);
    if (!cb->started) {
        cb->started = true;
        return status < 0 ? -1 : measured ? 0 : 1;
    }
    if (!measured) std::fill(r, r + cb->system->rows, kRefusedResidual);
    // A trial point whose rows hold, as the solve judges its answer (its terms' sizes taken from
    // the Jacobian of the step), ends the iteration there: beside a row of large terms standing
    // at their rounding the line search would refuse it for that rounding, though the step
    // brought every other row within the tolerance. The solve then judges it at its own Jacobian.
    if (hold) {
        cb->heldTrial.assign(x, x + cb->system->unknowns);
        return -1;
    }
    return 0;
}

// Solves by the factorisation of the Jacobian of the solver's last step: the rounding that
// reaches the rows is carried through it as well as through a fresh one (RowsHoldAt).
LinearSolve LastStep(Callbacks& cb) {
    return [&cb](std::vector<double>& b) {
        std::vector<double> z(b.size());
        N_Vector bv = N_VMake_Serial(static_cast<sunindextype>(b.size()), b.data(), cb.ctx);
        N_Vector zv = N_VMake_Serial(static_cast<sunindextype>(z.size()), z.data(), cb.ctx);
        const bool solved = SUNLinSolSolve(cb.solver, cb.matrix, zv, bv, 0.0) == 0;
        N_VDestroy(bv);
        N_VDestroy(zv);
        b = z;
        return solved;
    };
}

// The solver's own test, the norm of the residuals against the tolerance, asks more of a row of
// large terms than double precision gives: such a row stands at the rounding of its terms (1e-9
// in a K-value of 1e5), and the iteration would step on in that noise until a step happened to
// round below the tolerance. An iterate whose rows hold, as the solve judges its answer (the
// residuals the rows gave there, at this Jacobian), ends the iteration there: the Jacobian's
// setup is refused, and the solve finds the rows holding.
int jacobianFn(N_Vector u, N_Vector fu, SUNMatrix J, void* data, N_Vector, N_Vector) {
    auto* cb = static_cast<Callbacks*>(data);
    cb->trials = 0;
    double* x = N_VGetArrayPointer(u);
    cb->projection.Project(x);
    std::copy(x, x + cb->accepted.size(), cb->accepted.begin());
    int status = cb->system->jacobian(x, cb->entryValues.data());
    cb->jacobian = status >= 0;
    if (status < 0) {
        cb->failure = status;
        return -1;
    }
    const bool evaluatedHere = std::equal(cb->rawAt.begin(), cb->rawAt.end(), x);
    const double* r = evaluatedHere ? cb->raw.data() : N_VGetArrayPointer(fu);
    const LinearSolve lastStep = LastStep(*cb);
    if (cb->failure == 0 &&
        RowsHoldAt(*cb->system, cb->rows, x, r, cb->entryValues.data(), cb->tolerance, cb->judged,
                   cb->factored ? &lastStep : nullptr)) {
        cb->held = evaluatedHere;
        if (cb->held) return -1;
    }
    Fill(J, *cb->layout, cb->entryValues);
    cb->factored = true; // the solver factors the matrix once this returns
    return 0;
}

const char* describe(int flag) {
    switch (flag) {
    case KIN_LINESEARCH_NONCONV:
        return "the line search could not reduce the residuals";
    case KIN_MAXITER_REACHED:
        return "the iteration limit was reached";
    case KIN_LSETUP_FAIL:
        return "the Jacobian could not be factored (singular matrix)";
    case KIN_LSOLVE_FAIL:
        return "the linear solve failed";
    case KIN_SYSFUNC_FAIL:
    case KIN_FIRST_SYSFUNC_ERR:
    case KIN_REPTD_SYSFUNC_ERR:
        return "a residual evaluation failed";
    case KIN_MXNEWT_5X_EXCEEDED:
        return "five Newton steps in a row had the largest allowed length: the iteration diverges";
    case KIN_MEM_FAIL:
    case KIN_LINIT_FAIL:
        return "the solver could not allocate its memory";
    default:
        return nullptr;
    }
}

double maxNorm(const std::vector<double>& r) {
    double norm = 0.0;
    for (double v : r) norm = std::max(norm, std::fabs(v));
    return norm;
}

double maxNorm(const SparseSystem& s, const std::vector<double>& x) {
    std::vector<double> r(s.rows);
    if (s.residuals(x.data(), r.data()) < 0) return NAN;
    return maxNorm(r);
}

// The range of the weights the solver gives rows and unknowns: a residual it measures
// (kMeasurableResidual) so weighed keeps its square within a double's range, and a row of terms
// of 1e-60 (a root of multiplicity 9 within 1e-8 of its unknown) is weighed at its own scale.
constexpr double kScaleRange = 1e100;
// A row's weight that moved by more than this factor since the solver took it runs the solver
// again with the rows weighed anew.
constexpr double kScaleMoved = 10.0;

// The solver weighs each row by the size of its terms where they are below 1 (by its residual
// where that is the larger: a row far from holding, whose terms vanish where it starts, as a law
// whose product is 0), so that its own test asks of a row of small terms the share of them that
// the solve does; and each unknown by its size, so that its test of a step too short to go on is
// relative to the unknown, not to 1. A row or an unknown of size 0 is weighed as one of 1.
void Weigh(const std::vector<double>& r, const std::vector<RowSize>& terms, const double* x,
           double* rowScale, double* unknownScale, int unknowns) {
    const auto weight = [](double size) {
        return size == 0.0 ? 1.0 : 1.0 / std::clamp(size, 1.0 / kScaleRange, kScaleRange);
    };
    for (size_t i = 0; i < r.size(); ++i)
        rowScale[i] = weight(std::min(1.0, std::max(terms[i].terms, std::fabs(r[i]))));
    for (int j = 0; j < unknowns; ++j) unknownScale[j] = weight(std::fabs(x[j]));
}

// Whether a row that does not hold is weighed by more than kScaleMoved otherwise than `was`.
bool WeightsMoved(const std::vector<double>& r, const std::vector<RowSize>& terms,
                  const double* was, const double* now, double tolerance) {
    for (size_t i = 0; i < r.size(); ++i)
        if (!RowHolds(r[i], terms[i], tolerance) &&
            (now[i] > kScaleMoved * was[i] || was[i] > kScaleMoved * now[i]))
            return true;
    return false;
}

// One run of the solver from x with these weights of the rows and unknowns, within `iterations`
// steps: its flag, the steps it took added to `steps`.
int RunSolver(Callbacks& cb, SUNContext ctx, N_Vector u, SUNLinearSolver LS, SUNMatrix J,
              N_Vector unknownScale, N_Vector rowScale, N_Vector signs, double tolerance,
              long iterations, long& steps) {
    void* kin = KINCreate(ctx);
    KINInit(kin, residualFn, u);
    KINSetUserData(kin, &cb);
    KINSetLinearSolver(kin, LS, J);
    KINSetJacFn(kin, jacobianFn);
    KINSetFuncNormTol(kin, tolerance);
    KINSetScaledStepTol(kin, 1e-14);
    KINSetNumMaxIters(kin, iterations);
    KINSetMaxSetupCalls(kin, 1); // a fresh Jacobian at every Newton step
    // Start values may be far from the solution in scale (a default of 1 for a value of 1e8):
    // the line search, not a step cap relative to the start, keeps the iteration in bounds.
    KINSetMaxNewtonStep(kin, 1e20 * kScaleRange);
    KINSetErrFile(kin, nullptr);
    if (signs) KINSetConstraints(kin, signs);
    const int flag = KINSol(kin, u, KIN_LINESEARCH, unknownScale, rowScale);
    long taken = 0;
    KINGetNumNonlinSolvIters(kin, &taken);
    // The solver counts the step it was refused the Jacobian for.
    if (cb.held) --taken;
    steps += taken;
    KINFree(&kin);
    return flag;
}

// Newton's method with line search over all of the system's rows at once; `stalled` tells whether
// the solver stopped short by itself, with no evaluation failing. The first run weighs every row
// and unknown alike; a run that stops where rows of small terms do not hold yet, their terms
// having moved by decades since the run began (a trace's concentration from 0.3 to 2e-11), is run
// again from there, each row and unknown weighed at that point. Rows that hold within the
// solver's own test where they start (a block of many that the start solved) are judged by the
// caller where `judgeHeldLater`, with others, at one evaluation of the Jacobian.
SolveReport SolveWhole(const SparseSystem& system, std::vector<double>& x,
                       const SolveOptions& options, bool& stalled, bool judgeHeldLater = false) {
    SolveReport report;
    stalled = false;
    if (system.rows == 0) {
        report.converged = true;
        return report;
    }
    const Layout layout = Compress(system.unknowns, system.entryRow, system.entryUnknown);
    Callbacks cb(system, layout, x, options.tolerance);

    SUNContext ctx = nullptr;
    SUNContext_Create(nullptr, &ctx);
    N_Vector u = N_VMake_Serial(system.unknowns, x.data(), ctx);
    N_Vector unknownScale = N_VNew_Serial(system.unknowns, ctx);
    // The rows are weighed alike by the unknowns' weights of 1 until they are weighed anew.
    N_Vector rowScale = nullptr;
    N_VConst(1.0, unknownScale);
    SUNMatrix J = SUNSparseMatrix(system.rows, system.unknowns,
                                  static_cast<sunindextype>(layout.rowIndex.size()), CSC_MAT, ctx);
    SUNLinearSolver LS = KluSolver(u, J, ctx);
    cb.ctx = ctx;
    cb.solver = LS;
    cb.matrix = J;
    N_Vector signs = nullptr;
    if (!system.signs.empty()) {
        signs = N_VNew_Serial(system.unknowns, ctx);
        std::copy(system.signs.begin(), system.signs.end(), N_VGetArrayPointer(signs));
    }

    // The state reached is judged in the callbacks' own buffers, each a system's size: the
    // residuals the rows gave there, the Jacobian's entry values, what the judgement kept (where
    // the iteration ended at an iterate whose rows hold, the callbacks' own judgement of it). The
    // rows' sizes are found again only where the rows are weighed anew.
    std::vector<double>& r = cb.raw;
    std::vector<double>& values = cb.entryValues;
    const Judged& judged = cb.judged;
    std::vector<RowSize> sizes;
    std::vector<double> weights;
    double judgedNorm = 0.0; // of the residuals where the state was last judged
    int flag = 0;
    bool evaluated = false, hold = false, heldAtStart = false;
    for (;;) {
        const long before = report.iterations;
        flag = RunSolver(cb, ctx, u, LS, J, unknownScale, rowScale ? rowScale : unknownScale, signs,
                         options.tolerance, options.maxIterations - report.iterations,
                         report.iterations);
        // A failed solve leaves the last accepted iterate, not a trial point; at the iteration
        // limit the solver's own last iterate is an accepted one.
        if ((flag < 0 || cb.failure < 0) && flag != KIN_MAXITER_REACHED) x = cb.accepted;
        // The solver has counted the step to a trial point whose rows hold.
        if (!cb.heldTrial.empty()) x = cb.heldTrial;
        cb.projection.Project(x.data());
        if (cb.failure < 0) break;
        heldAtStart = judgeHeldLater && flag == KIN_INITIAL_GUESS_OK;
        if (heldAtStart) {
            evaluated = hold = true;
            break;
        }
        // The state is judged, not the solver's path: one whose rows hold is solved, wherever the
        // solver stopped (rows of large terms stall it at their rounding, short of the
        // tolerance). Where the iteration ended at an iterate whose rows hold, it was judged at
        // its own residuals and Jacobian; a trial point's residuals are those the rows gave there.
        if (cb.held) {
            evaluated = hold = true;
        } else {
            const bool atTrial = !cb.heldTrial.empty() && cb.rawAt == x;
            if (!atTrial) cb.rawAt = x;
            evaluated = (atTrial || system.residuals(x.data(), r.data()) >= 0) &&
                        system.jacobian(x.data(), values.data()) >= 0;
            if (!evaluated) break;
            const LinearSolve lastStep = LastStep(cb);
            hold = RowsHoldAt(system, cb.rows, x.data(), r.data(), values.data(), options.tolerance,
                              cb.judged, cb.factored ? &lastStep : nullptr);
        }
        judgedNorm = maxNorm(r);
        if (hold || flag == KIN_MEM_FAIL || flag == KIN_LINIT_FAIL) break;
        // Runs that spent the iterations between them, each stopping where its own test held,
        // reached the limit as one run would.
        if (report.iterations >= options.maxIterations) {
            if (flag >= 0) flag = KIN_MAXITER_REACHED;
            break;
        }
        // A run that met the solver's own test or ended at a trial point whose rows held by the
        // slopes of its step, or whose weights no longer fit the rows, runs again with the rows
        // and unknowns weighed where it stopped; one that stopped short under weights that still
        // fit would stop there again.
        if (!rowScale) {
            rowScale = N_VNew_Serial(system.rows, ctx);
            N_VConst(1.0, rowScale);
        }
        const double* was = N_VGetArrayPointer(rowScale);
        weights.assign(was, was + system.rows);
        RowSizes(system, cb.rows, x.data(), values.data(), judged, sizes);
        Weigh(r, sizes, x.data(), N_VGetArrayPointer(rowScale), N_VGetArrayPointer(unknownScale),
              system.unknowns);
        const bool ownTest =
            (flag == KIN_SUCCESS || !cb.heldTrial.empty()) && report.iterations > before;
        if (!ownTest && !WeightsMoved(r, sizes, weights.data(), N_VGetArrayPointer(rowScale),
                                      options.tolerance))
            break;
        cb.Restart(x);
    }
    report.status = cb.failure < 0 ? cb.failure : flag;
    report.residualNorm = evaluated ? judgedNorm : maxNorm(system, x);
    report.converged = cb.failure == 0 && evaluated && hold;
    if (report.converged && !heldAtStart) {
        if (flag < 0) report.status = KIN_SUCCESS;
        report.undetermined = UndeterminedAt(system, cb.rows, x.data(), values.data(), judged);
        report.converged = report.undetermined.unknown < 0;
    }
    if (cb.failure < 0)
        report.message = "a library object returned status " + std::to_string(cb.failure);
    else if (report.undetermined.unknown >= 0)
        report.message = Undecided(report.undetermined, {}, {});
    else if (!report.converged && flag >= 0)
        report.message = "the solver stopped short of the tolerance";
    else if (!report.converged && cb.endless)
        report.message = "the line search did not end: " + std::to_string(kLineSearchEvaluations) +
                         " evaluations of the residuals in one Newton step";
    else if (!report.converged)
        report.message = describe(flag)
                             ? describe(flag)
                             : "the nonlinear solver failed with flag " + std::to_string(flag);

    stalled = !report.converged && cb.failure == 0 && report.undetermined.unknown < 0 &&
              flag != KIN_MEM_FAIL && flag != KIN_LINIT_FAIL;

    SUNLinSolFree(LS);
    SUNMatDestroy(J);
    if (signs) N_VDestroy(signs);
    if (rowScale) N_VDestroy(rowScale);
    N_VDestroy(unknownScale);
    N_VDestroy(u);
    SUNContext_Free(&ctx);
    return report;
}

// The blocks one after the other, each a system of its own rows in its own unknowns, the unknowns
// of the blocks before it standing at their solved values. The iterations are those of all
// blocks; the first block that fails ends the solve.
SolveReport SolveByBlocks(const SparseSystem& system, const std::vector<Block>& blocks,
                          std::vector<double>& x, const SolveOptions& options) {
    SolveReport report;
    std::vector<double> residuals(system.rows);
    std::vector<double> values(system.entryRow.size());
    std::vector<int> local(system.unknowns, -1);
    // The points of the block last solved at which the whole system's residuals and Jacobian
    // were last evaluated, and where that block ended.
    std::vector<double> residualsAt, jacobianAt, lastAt;
    std::vector<std::vector<int>> entriesOfRow(system.rows);
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        entriesOfRow[system.entryRow[e]].push_back(static_cast<int>(e));
    for (const Block& b : blocks) {
        for (size_t k = 0; k < b.unknowns.size(); ++k) local[b.unknowns[k]] = static_cast<int>(k);
        SparseSystem part;
        part.rows = part.unknowns = static_cast<int>(b.rows.size());
        std::vector<int> entries; // the system's entry of each of the block's entries
        for (size_t k = 0; k < b.rows.size(); ++k)
            for (int e : entriesOfRow[b.rows[k]]) {
                if (local[system.entryUnknown[e]] < 0) continue;
                entries.push_back(e);
                part.entryRow.push_back(static_cast<int>(k));
                part.entryUnknown.push_back(local[system.entryUnknown[e]]);
            }
        const auto place = [&](const double* y) {
            for (size_t k = 0; k < b.unknowns.size(); ++k) x[b.unknowns[k]] = y[k];
        };
        part.residuals = [&](const double* y, double* r) {
            place(y);
            residualsAt.assign(y, y + b.unknowns.size());
            const int status = system.residuals(x.data(), residuals.data());
            for (size_t k = 0; k < b.rows.size(); ++k) r[k] = residuals[b.rows[k]];
            return status;
        };
        part.jacobian = [&](const double* y, double* v) {
            place(y);
            jacobianAt.assign(y, y + b.unknowns.size());
            const int status = system.jacobian(x.data(), values.data());
            for (size_t k = 0; k < entries.size(); ++k) v[k] = values[entries[k]];
            return status;
        };
        // The unknowns of other blocks stand among the block's given values.
        part.givenTerms = [&](double* given) {
            std::vector<double> whole(system.rows, 0.0);
            if (system.givenTerms) system.givenTerms(whole.data());
            for (size_t k = 0; k < b.rows.size(); ++k) {
                given[k] = whole[b.rows[k]];
                for (int e : entriesOfRow[b.rows[k]])
                    if (local[system.entryUnknown[e]] < 0)
                        given[k] += std::fabs(values[e] * x[system.entryUnknown[e]]);
            }
        };
        // Each block takes what the blocks before it left of the caller's iterations.
        SolveOptions left = options;
        left.maxIterations -= report.iterations;
        if (left.maxIterations <= 0) {
            report.converged = false;
            report.status = KIN_MAXITER_REACHED;
            report.message = describe(KIN_MAXITER_REACHED);
            return report;
        }
        std::vector<double> y;
        for (int u : b.unknowns) y.push_back(x[u]);
        if (!system.signs.empty())
            for (int u : b.unknowns) part.signs.push_back(system.signs[u]);
        if (!system.lower.empty())
            for (int u : b.unknowns) {
                part.lower.push_back(system.lower[u]);
                part.upper.push_back(system.upper[u]);
            }
        if (!system.declaredLower.empty())
            for (int u : b.unknowns) {
                part.declaredLower.push_back(system.declaredLower[u]);
                part.declaredUpper.push_back(system.declaredUpper[u]);
            }
        bool stalled = false;
        const long before = report.iterations;
        report = SolveWhole(part, y, left, stalled, true);
        report.iterations += before;
        place(y.data());
        lastAt = y;
        for (int u : b.unknowns) local[u] = -1;
        if (report.undetermined.unknown >= 0)
            report.undetermined = {b.unknowns[report.undetermined.unknown],
                                   b.rows[report.undetermined.row]};
        if (!report.converged) return report;
    }
    // The state all blocks reached is judged as a whole, with one evaluation of the Jacobian
    // (each block's own would evaluate the whole system's), each block's unknowns by the block's
    // own rows (UndeterminedAt): a block whose rows held where it started took no step, and
    // nothing factored its Jacobian. A row (LF1 + LF2) Z = LF1 X1 + LF2 X2 with no liquid holds
    // for any Z, which only later rows read: the start's Z is no answer.
    const RowEntries rows = EntriesByRow(system);
    Judged judged;
    const bool evaluated =
        (residualsAt == lastAt || system.residuals(x.data(), residuals.data()) >= 0) &&
        (jacobianAt == lastAt || system.jacobian(x.data(), values.data()) >= 0);
    report.residualNorm = evaluated ? maxNorm(residuals) : NAN;
    report.converged = evaluated && RowsHoldAt(system, rows, x.data(), residuals.data(),
                                               values.data(), options.tolerance, judged);
    if (!report.converged) {
        report.message = "the solver stopped short of the tolerance";
        return report;
    }
    report.undetermined = UndeterminedAt(system, rows, x.data(), values.data(), judged, &blocks);
    if (report.undetermined.unknown >= 0) {
        report.converged = false;
        report.message = Undecided(report.undetermined, {}, {});
    }
    return report;
}

// How many of the blocks, in their order of solving, hold at x: each of their rows within the
// tolerance, as RowsHold judges it. -1 where the residuals cannot be evaluated there.
long BlocksHolding(const SparseSystem& system, const std::vector<Block>& blocks,
                   const std::vector<double>& x, double tolerance) {
    std::vector<double> r(system.rows), values(system.entryRow.size());
    if (system.residuals(x.data(), r.data()) < 0 || system.jacobian(x.data(), values.data()) < 0)
        return -1;
    std::vector<RowSize> terms;
    RowTerms(system, x.data(), values.data(), terms);
    long holding = 0;
    for (const Block& b : blocks) {
        if (!std::all_of(b.rows.begin(), b.rows.end(),
                         [&](int i) { return RowHolds(r[i], terms[i], tolerance); }))
            break;
        ++holding;
    }
    return holding;
}

// Where the whole iteration and the blocks after it both fail, the state kept is the one that
// gets further through the blocks in their order, and on a tie the one of smaller residuals: a
// block before the one that fails holds at its own solution, which a state of smaller residuals
// overall that misses it does not (its failure spread over rows that can hold), while a state
// that holds the same blocks and stands nearer the rest is the nearer miss. The message names
// both failures and which state stands.
void KeepTheNearerMiss(const SparseSystem& system, const std::vector<Block>& blocks,
                       double tolerance, const SolveReport& whole, std::vector<double>& wholeX,
                       SolveReport& report, std::vector<double>& x) {
    const long byWhole = BlocksHolding(system, blocks, wholeX, tolerance);
    const long byBlocks = BlocksHolding(system, blocks, x, tolerance);
    const double wholeNorm = maxNorm(system, wholeX);
    const bool keepWhole =
        byWhole > byBlocks || (byWhole == byBlocks && wholeNorm < maxNorm(system, x));
    const std::string wholeFailure = "the whole iteration: " + whole.message;
    const std::string blocksFailure = "the blocks, restarted from the start: " + report.message;
    if (keepWhole) {
        report.message =
            wholeFailure + "; " + blocksFailure + "; the state is the whole iteration's";
        report.status = whole.status;
        report.residualNorm = wholeNorm;
        x = wholeX;
    } else {
        report.message = blocksFailure + "; " + wholeFailure + "; the state is the blocks'";
        report.residualNorm = maxNorm(system, x);
    }
}

// The Jacobian's singularity at x, the residuals there in `r` and the entries' values in
// `values`; a rank of -1 where the system cannot be evaluated there.
Singularity SingularityAt(const SparseSystem& system, const std::vector<double>& x,
                          std::vector<double>& r, std::vector<double>& values) {
    r.resize(system.rows);
    values.resize(system.entryRow.size());
    if (system.residuals(x.data(), r.data()) < 0 || system.jacobian(x.data(), values.data()) < 0)
        return {-1, {}, {}};
    return FindSingularity(system, values);
}

// How often a stretch out of a flat point is halved.
constexpr int kFlatHalvings = 60;

// A point where an unknown moves none of the rows that determine it elsewhere (a value clipped to
// a range that leaves out where it stands: a controller's output held at the end of a range its
// library default lies beyond) leaves the Jacobian singular there, and Newton no step. Each
// unknown the rows leave undetermined is moved out from where it stands, both ways in turn by
// steps that double from a thousandth of its size, within its bounds and sign, to the nearest
// point where the Jacobian's rank rises. A step after which a row that reads the unknown with no
// slope where it stood has another residual, though the rank did not rise, has passed over where
// that row moves (a range narrower than the step, clipped at its other end): the stretch is
// halved towards the half whose ends differ. Whether any unknown was moved; one that no value
// determines stays where it stood, and the solve's failure names it.
bool LeaveFlatPoint(const SparseSystem& system, std::vector<double>& x) {
    std::vector<double> r, values;
    const Singularity at = SingularityAt(system, x, r, values);
    int rank = at.rank;
    if (rank < 0 || rank >= system.unknowns) return false;
    bool moved = false;
    for (const int j : at.unknowns) {
        const double from = x[j];
        const double lower = system.lower.empty() ? -HUGE_VAL : system.lower[j];
        const double upper = system.upper.empty() ? HUGE_VAL : system.upper[j];
        const double sign = system.signs.empty() ? 0.0 : system.signs[j];
        const auto allowed = [&](double v) {
            return v >= lower && v <= upper && !(sign == 1 && v < 0) && !(sign == 2 && v <= 0) &&
                   !(sign == -1 && v > 0) && !(sign == -2 && v >= 0);
        };
        // The rows that read the unknown with no slope where it stands.
        std::vector<double> slope(system.rows, 0.0);
        std::vector<char> reads(system.rows, 0);
        for (size_t e = 0; e < values.size(); ++e)
            if (system.entryUnknown[e] == j) {
                reads[system.entryRow[e]] = 1;
                slope[system.entryRow[e]] += values[e];
            }
        std::vector<int> flat;
        for (int i = 0; i < system.rows; ++i)
            if (reads[i] && slope[i] == 0.0) flat.push_back(i);
        const auto differ = [&](const std::vector<double>& a, const std::vector<double>& b) {
            return std::any_of(flat.begin(), flat.end(), [&](int i) { return a[i] != b[i]; });
        };
        // Whether the rank rises at v; its residuals in `there`.
        std::vector<double> there, scratch;
        const auto rises = [&](double v) {
            x[j] = v;
            const int now = SingularityAt(system, x, there, scratch).rank;
            if (now <= rank) return false;
            rank = now;
            return true;
        };
        // Each way, the last point tried and its residuals.
        double last[2] = {from, from};
        std::vector<double> lastResiduals[2] = {r, r};
        bool rose = false;
        double step = kFlatFirstStep * std::max(1.0, std::fabs(from));
        for (int k = 0; k < kFlatDoublings && !rose; ++k, step *= 2)
            for (int way = 0; way < 2 && !rose; ++way) {
                const double to = way == 0 ? from + step : from - step;
                if (!allowed(to) || (rose = rises(to))) continue;
                double near = last[way], far = to;
                const std::vector<double> nearResiduals = lastResiduals[way];
                const bool passed = differ(nearResiduals, there);
                last[way] = to;
                lastResiduals[way] = there;
                for (int h = 0; h < kFlatHalvings && passed && !rose; ++h) {
                    const double mid = 0.5 * (near + far);
                    if (mid == near || mid == far || (rose = rises(mid))) break;
                    (differ(nearResiduals, there) ? far : near) = mid;
                }
            }
        if (!rose) x[j] = from;
        moved = moved || rose;
        if (rank >= system.unknowns) break;
    }
    return moved;
}

// The system's entries in the rows kept and the unknowns not held, each at its place among them
// (`rowPlace`, `local`: below 0 for one set aside or held; `local` empty for every unknown at its
// own): their pattern in `part`, their values in `partValues`.
void KeptPart(const SparseSystem& system, const std::vector<double>& values,
              const std::vector<int>& rowPlace, const std::vector<int>& local, SparseSystem& part,
              std::vector<double>& partValues) {
    for (size_t e = 0; e < values.size(); ++e) {
        const int i = rowPlace[system.entryRow[e]];
        const int j = local.empty() ? system.entryUnknown[e] : local[system.entryUnknown[e]];
        if (i < 0 || j < 0) continue;
        part.entryRow.push_back(i);
        part.entryUnknown.push_back(j);
        partValues.push_back(values[e]);
    }
}

// Rows whose Jacobian loses rank where they stay consistent. Of a component the feed lacks, in a
// state whose phases that could hold it are all absent (water alone, n-hexane listed at 0, beside
// the free water), the balance says what the free water's own row says, none of it there, and
// nothing fixes what the absent vapour would hold of it: the rows hold along a line, which leaves
// its bound where they hold none of it. The routine's state lies there, and the start stands at
// it, yet no Newton step can be factored. So, in each block whose own matrix is singular, rows
// that depend on the others are set aside (of each dependent set, one that holds where there is
// one) and unknowns the rest leave undetermined held where they stand, each at a bound (what an
// absent phase holds of a component the feed lacks); where the Newton step of the rest keeps each
// row set aside holding, linearly, the rest is solved as one block, and its state judged with
// every row, as any state is. False, x as it stood, where an unknown the rows leave undetermined
// stands within its bounds (a clipped output, which LeaveFlatPoint moves, or a state the rows do
// not fix), where the rows are not so consistent, or where the rest does not solve.
bool SolveConsistent(const SparseSystem& system, std::vector<double>& x,
                     const SolveOptions& options, SolveReport& report) {
    std::vector<double> r(system.rows), values(system.entryRow.size());
    if (system.lower.empty() || system.residuals(x.data(), r.data()) < 0 ||
        system.jacobian(x.data(), values.data()) < 0)
        return false;
    std::vector<RowSize> sizes;
    RowTerms(system, x.data(), values.data(), sizes);
    std::vector<char> keepRow(system.rows), keepUnknown(system.unknowns);
    for (int i = 0; i < system.rows; ++i) keepRow[i] = !RowHolds(r[i], sizes[i], options.tolerance);
    const std::vector<double>& lower =
        system.declaredLower.empty() ? system.lower : system.declaredLower;
    const std::vector<double>& upper =
        system.declaredUpper.empty() ? system.upper : system.declaredUpper;
    for (int j = 0; j < system.unknowns; ++j) keepUnknown[j] = x[j] > lower[j] && x[j] < upper[j];
    const Dependence dependent = DependentParts(system, values, keepRow, keepUnknown);
    const std::vector<int>& aside = dependent.rows;
    const std::vector<int>& held = dependent.unknowns;
    if (aside.empty() || aside.size() != held.size() ||
        std::any_of(held.begin(), held.end(), [&](int j) { return keepUnknown[j]; }))
        return false;
    std::vector<int> rowPlace(system.rows, 0), local(system.unknowns, 0);
    for (const int i : aside) rowPlace[i] = -1;
    for (const int j : held) local[j] = -1;
    Block rest;
    for (int i = 0; i < system.rows; ++i)
        if (rowPlace[i] == 0) {
            rowPlace[i] = static_cast<int>(rest.rows.size());
            rest.rows.push_back(i);
        }
    for (int j = 0; j < system.unknowns; ++j)
        if (local[j] == 0) {
            local[j] = static_cast<int>(rest.unknowns.size());
            rest.unknowns.push_back(j);
        }
    const int n = static_cast<int>(rest.rows.size());
    SparseSystem part;
    part.rows = part.unknowns = n;
    std::vector<double> partValues;
    KeptPart(system, values, rowPlace, local, part, partValues);
    Factorization factored(part);
    std::vector<double> step(n);
    for (int k = 0; k < n; ++k) step[k] = -r[rest.rows[k]];
    if (!factored.Factor(partValues) || !factored.Solve(step)) return false;
    std::vector<double> predicted(r);
    for (size_t e = 0; e < values.size(); ++e)
        if (rowPlace[system.entryRow[e]] < 0 && local[system.entryUnknown[e]] >= 0)
            predicted[system.entryRow[e]] += values[e] * step[local[system.entryUnknown[e]]];
    if (!std::all_of(aside.begin(), aside.end(),
                     [&](int i) { return RowHolds(predicted[i], sizes[i], options.tolerance); }))
        return false;
    const std::vector<double> from = x;
    report = SolveByBlocks(system, {rest}, x, options);
    if (!report.converged) {
        x = from;
        return false;
    }
    std::vector<int> inOrder = held;
    std::sort(inOrder.begin(), inOrder.end());
    for (const int j : inOrder) report.held.push_back({j, x[j], {}});
    return true;
}

} // namespace

// A system that decomposes into blocks may stall as a whole where its blocks do not: a row far
// downstream that is steep at the start (a constant as the exponential of a logarithm not yet
// found) holds back the line search of every other row. The solve then starts again from the same
// point block by block, in the order the pattern gives, as an equation-oriented host solves a
// decomposable flowsheet. A whole iteration that has not converged in kWholeIterations steps is
// crawling along its line search (a flash near the edge of its phase region, say), and one that
// stalls there would crawl on to the caller's limit: it gives way to the blocks then, at most
// half of the caller's iterations spent, so that the blocks have the rest to finish in. (Most
// blocks of a flowsheet are single rows that hold at once or after one step, so the blocks of a
// large flowsheet, which each evaluate the whole system at each of their steps, take about one
// step each.) Only a system that is one block goes on as a whole from where it stopped.
constexpr long kWholeIterations = 50;

std::string OptionsFault(const SolveOptions& options) {
    if (!(std::isfinite(options.tolerance) && options.tolerance > 0.0))
        return "the solve's tolerance must be a positive number, not " + Number(options.tolerance);
    if (options.maxIterations < 1)
        return "the iteration limit must be at least 1, not " +
               std::to_string(options.maxIterations);
    return "";
}

SolveReport Solve(const SparseSystem& system, std::vector<double>& x, const SolveOptions& options) {
    std::string fault = OptionsFault(options);
    if (fault.empty() && system.rows != system.unknowns) fault = "the system is not square";
    if (!fault.empty()) {
        SolveReport report;
        report.status = -1;
        report.message = std::move(fault);
        return report;
    }
    const std::vector<double> start = x;
    bool stalled = false;
    SolveOptions first = options;
    first.maxIterations = std::max(1L, std::min(options.maxIterations / 2, kWholeIterations));
    SolveReport report = SolveWhole(system, x, first, stalled);
    if (report.status == KIN_LSETUP_FAIL && first.maxIterations > report.iterations) {
        const long before = report.iterations;
        first.maxIterations -= before;
        SolveReport consistent;
        if (SolveConsistent(system, x, first, consistent)) {
            consistent.iterations += before;
            return consistent;
        }
        if (LeaveFlatPoint(system, x)) {
            report = SolveWhole(system, x, first, stalled);
            report.iterations += before;
        }
    }
    if (!stalled) return report;
    const std::vector<Block> blocks = Blocks(system);
    // What the whole iteration left of the caller's iterations goes to the blocks, or to the
    // whole iteration where there are none to turn to.
    const long spent = report.iterations;
    SolveOptions left = options;
    left.maxIterations -= spent;
    if (left.maxIterations <= 0) return report;
    if (blocks.size() < 2) {
        if (report.status != KIN_MAXITER_REACHED) return report;
        report = SolveWhole(system, x, left, stalled);
        report.iterations += spent;
        return report;
    }
    std::vector<double> reached = start;
    std::swap(reached, x);
    const SolveReport whole = report;
    report = SolveByBlocks(system, blocks, x, left);
    report.iterations += spent;
    report.byBlocks = true;
    if (!report.converged)
        KeepTheNearerMiss(system, blocks, options.tolerance, whole, reached, report, x);
    return report;
}

} // namespace sim
