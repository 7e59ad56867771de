// The flowsheet's dynamic run: the states and their derivatives among the rows' operands, the
// initialisation solve where the run starts, the integration, and the time table of the recorded
// values.
#include "sim/flowsheet.h"

#include "bounds.h"
#include "consistent_values.h"
#include "error_test.h"
#include "quantity_sizes.h"
#include "run_tolerances.h"
#include "switching.h"
#include "time_rounding.h"
#include "timed_tasks.h"
#include "tree.h"
#include "zebexp/condition_hold.h"
#include "zebexp/container.h"
#include "zebexp/delays.h"
#include "zebexp/globals.h"
#include "zebexp/simulation_mode.h"
#include "zebexp/timed_task.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace sim {
namespace {

// The library reads the solution mode "dynamic" from the initialisation on, so that the values
// at time 0 satisfy the very rows the integrator goes on with; steady state again after the run,
// however it ends.
class DynamicMode {
public:
    DynamicMode() { zeb::SetSimulationMode(zeb::kDynamic); }
    ~DynamicMode() { zeb::SetSimulationMode(zeb::kSteadyState); }
    DynamicMode(const DynamicMode&) = delete;
    DynamicMode& operator=(const DynamicMode&) = delete;
};

// A bound on the rows of the time table, so that a mistaken interval cannot exhaust the memory.
constexpr double kMaxTableRows = 1e7;

// What is wrong with the options of a run that starts at model time `start`.
std::string OptionsFault(const DynamicOptions& o, double start) {
    const auto positive = [](double x) { return std::isfinite(x) && x > 0.0; };
    if (!positive(o.endTime)) return "the end time must be a positive number";
    if (o.endTime <= PastRounding(start))
        return "the end time " + Number(o.endTime) + " does not lie past the model time " +
               Number(start) +
               " the run goes on from (a build or a solve starts the next run at 0 again)";
    if (!positive(o.interval)) return "the interval must be a positive number";
    if ((o.endTime - start) / o.interval > kMaxTableRows)
        return "the interval is too short for the end time (more than 1e7 rows in the time table)";
    if (!positive(o.relativeTolerance) || (o.absoluteTolerance && !positive(*o.absoluteTolerance)))
        return "the tolerances must be positive numbers";
    for (const auto& [path, tolerance] : o.absoluteTolerances)
        if (!positive(tolerance))
            return "the absolute tolerance of " + path + " must be a positive number, not " +
                   Number(tolerance);
    if (o.relativeTolerance < kMinRelativeTolerance)
        return "the relative tolerance " + Number(o.relativeTolerance) + " is below the floor " +
               Number(kMinRelativeTolerance) +
               ": the consistent values a run starts from, and after each switch, hold each row "
               "only within that share of the sizes of its terms";
    if (o.maxStepsPerInterval < 1) return "the step limit must be at least 1";
    return "";
}

// The histories of the delayed variables while a run lasts: it goes on with those `carried` from
// the run before it (none where null), and hands them back there as it ends.
class KeptHistories {
public:
    KeptHistories(bool keep, std::shared_ptr<zeb::DelayHistories>& carried)
        : m_keep(keep), m_carried(carried) {
        if (keep) zeb::ResumeDelays(carried);
    }
    ~KeptHistories() {
        if (m_keep)
            m_carried = zeb::TakeDelays();
        else
            zeb::StopDelays();
    }
    KeptHistories(const KeptHistories&) = delete;
    KeptHistories& operator=(const KeptHistories&) = delete;

private:
    bool m_keep;
    std::shared_ptr<zeb::DelayHistories>& m_carried;
};

// Each column's size (quantity_sizes.h): the smallest that the variables it holds name (connected
// variables share a column), 1 where none names a quantity. `held` pairs each column with a
// variable it holds.
std::vector<double> ColumnSizes(int columns,
                                const std::vector<std::pair<int, const RK_VarParam*>>& held) {
    std::vector<double> sizes(columns, HUGE_VAL);
    for (const auto& [c, v] : held)
        if (const std::optional<double> size = QuantitySize(*v))
            sizes[c] = std::min(sizes[c], *size);
    for (double& s : sizes)
        if (s == HUGE_VAL) s = 1.0;
    return sizes;
}

} // namespace

std::string Flowsheet::DelayedSignals(std::vector<const double*>& signals) const {
    for (const Driven& d : m_driven) {
        const auto& rows = d.object->Book().rows;
        for (size_t k = 0; k < rows.size(); ++k) {
            const std::vector<zeb::Token>& tokens = rows[k].tokens;
            for (size_t i = 0; i < tokens.size(); ++i) {
                if (tokens[i].kind != zeb::Token::Kind::Op || tokens[i].code != EOp_Delay) continue;
                // The delayed operand follows its operator.
                const zeb::Token* signal = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
                if (!signal || signal->kind != zeb::Token::Kind::Operand || !signal->operand)
                    return RowName(d.firstRow + static_cast<int>(k));
                const double* cell = signal->operand->RealCell();
                if (std::find(signals.begin(), signals.end(), cell) == signals.end())
                    signals.push_back(cell);
            }
        }
    }
    return "";
}

// The initialisation's unknowns in place of the steady solve's while it lasts: of each column c of
// the run, the time derivative of a state that starts from its value, else its value (an algebraic
// variable, a state at rest). A state that starts from its value is given.
class Flowsheet::InitialUnknowns {
public:
    // `solved`: the values of m_read at a state the rows hold, which the initialisation keeps as
    // long as none of them has moved (where the run before ended), or empty.
    InitialUnknowns(Flowsheet& sheet, const std::vector<double*>& cells,
                    const std::vector<const RK_VarParam*>& variables,
                    const std::vector<const RK_VarParam*>& derivativeOf,
                    const std::vector<char>& derivativeUnknown, std::vector<double> solved)
        : m_sheet(sheet) {
        m_set.solved = std::move(solved);
        std::map<const double*, int> columnOfCell;
        for (size_t c = 0; c < cells.size(); ++c) {
            const bool derivative = derivativeUnknown[c];
            columnOfCell[cells[c]] = static_cast<int>(c);
            m_set.cells.push_back(derivative ? derivativeOf[c]->RealCell() : cells[c]);
            m_set.variables.push_back(derivative ? derivativeOf[c] : variables[c]);
        }
        const auto column = [&](const RK_VarParam* v) {
            const auto it = columnOfCell.find(v->RealCell());
            return it == columnOfCell.end() ? -1 : it->second;
        };
        for (const Entry& e : sheet.m_entries) {
            int unknown = -1;
            if (e.state) {
                if (const int c = column(e.state); c >= 0 && derivativeUnknown[c]) unknown = c;
            } else if (e.operand) {
                if (const int c = column(e.operand); c >= 0 && !derivativeUnknown[c]) unknown = c;
            }
            m_set.ofEntry.push_back(unknown);
        }
        const std::set<const double*> unknown(m_set.cells.begin(), m_set.cells.end());
        for (const Read& r : sheet.m_read) m_set.read.push_back(unknown.count(r.value->RealCell()));
        m_sheet.ExchangeUnknowns(m_set);
    }
    ~InitialUnknowns() { m_sheet.ExchangeUnknowns(m_set); }
    InitialUnknowns(const InitialUnknowns&) = delete;
    InitialUnknowns& operator=(const InitialUnknowns&) = delete;

private:
    Flowsheet& m_sheet;
    UnknownSet m_set;
};

DynamicReport Flowsheet::RunDynamic(const DynamicOptions& options) {
    const Listening listening(*this, "solve");
    DynamicReport report = Integrated(options);
    // A start that found a model's rows declared for another state than it holds (its feed of one
    // component) builds the structure again, as a steady solve does, and runs from there.
    if (!m_rowsOutOfDate.empty()) {
        m_rowsOutOfDate.clear();
        m_error.clear();
        if (BuildStructure()) {
            // The histories of the run before belong to the cells of the structure it ran on.
            m_clock.delays.reset();
            report = Integrated(options);
        } else {
            report.message = m_error;
        }
    }
    m_calling = nullptr;
    m_label.clear();
    if (report.completed)
        CheckSolvedState();
    else
        Failed(report.message);
    return report;
}

DynamicReport Flowsheet::Integrated(const DynamicOptions& options) {
    DynamicReport report;
    report.status = -1;
    const auto refuse = [&](std::string why) {
        m_error = why;
        report.message = std::move(why);
        return report;
    };
    // A run goes on from where the one before it ended, unless a build or a solve came since.
    const bool continued = m_clock.running;
    const double start = continued ? m_clock.time : 0.0;
    report.startTime = report.reachedTime = start;
    if (std::string fault = OptionsFault(options, start); !fault.empty())
        return refuse("cannot run: " + fault);
    if (std::string why = Refusal(true); !why.empty()) return refuse(why);
    std::vector<const RK_VarParam*> recorded;
    for (const std::string& path : options.record) {
        const auto* v = dynamic_cast<const RK_VarParam*>(Find(path));
        if (!v || v->ValueKind() == RK_VarParamProp::Kind::Text)
            return refuse("cannot record " + path +
                          ": no numeric variable or parameter has that path");
        recorded.push_back(v);
    }
    // A run keeps the history of each delayed variable.
    std::vector<const double*> delayed;
    if (std::string row = DelayedSignals(delayed); !row.empty())
        return refuse(row + " delays an expression, and a run delays only a variable");

    // Columns: the solve's unknowns, then the states that the rows name only through their
    // derivatives. An entry on a state's derivative goes to the state's column.
    std::vector<double*> cells = m_unknowns;
    std::vector<const RK_VarParam*> variables = m_unknownVariables;
    std::map<const double*, int> columnOfCell;
    for (size_t c = 0; c < cells.size(); ++c) columnOfCell[cells[c]] = static_cast<int>(c);
    std::vector<double*> derivativeCells; // of every derivative in the rows
    SparseSystem pattern;
    std::vector<int> used; // global entry index of each pattern entry
    std::vector<char> onDerivative;
    for (size_t k = 0; k < m_entries.size(); ++k) {
        const Entry& e = m_entries[k];
        if (e.operand && e.operand->IsDerivative() && !e.state)
            return refuse(RowName(e.row) +
                          " holds the time derivative of a variable that is not in the flowsheet");
        int column = e.unknown;
        if (e.state) {
            derivativeCells.push_back(e.operand->RealCell());
            // A fixed variable does not move: its derivative stays 0.
            column = -1;
            if (IsUnknown(e.state)) {
                const auto [it, inserted] =
                    columnOfCell.emplace(e.state->RealCell(), static_cast<int>(cells.size()));
                if (inserted) {
                    cells.push_back(e.state->RealCell());
                    variables.push_back(e.state);
                }
                column = it->second;
            }
        }
        if (column < 0) continue;
        used.push_back(static_cast<int>(k));
        pattern.entryRow.push_back(e.row);
        pattern.entryUnknown.push_back(column);
        onDerivative.push_back(e.state != nullptr);
    }
    const int n = static_cast<int>(cells.size());
    // Connected states share a cell, and their derivatives one too (Assemble).
    std::vector<char> isState(n, 0);
    std::vector<const RK_VarParam*> derivativeOf(n, nullptr);
    for (size_t k = 0; k < used.size(); ++k) {
        if (!onDerivative[k]) continue;
        const int c = pattern.entryUnknown[k];
        isState[c] = 1;
        derivativeOf[c] = m_entries[used[k]].operand;
    }
    // At time 0 a state whose SPEC is "rate initial" starts at rest: the initialisation holds its
    // derivative at 0 and solves for its value. Every other state starts from its value, and so
    // does every state of a continued run.
    std::vector<char> restsAtStart(n, 0);
    for (int c = 0; c < n && !continued; ++c) {
        const auto* v = dynamic_cast<const RK_Variable*>(variables[c]);
        restsAtStart[c] = isState[c] && v && v->CurrSpec() == RK_RATEINITIAL;
    }
    if (std::find(isState.begin(), isState.end(), 1) == isState.end())
        return refuse("no row holds the time derivative of a free variable: a dynamic run has "
                      "nothing to integrate (solve the steady state instead)");
    pattern.rows = m_rows;
    pattern.unknowns = n;
    std::vector<std::string> names;
    for (const RK_VarParam* v : variables) names.push_back(PathOf(v));
    if (std::string fault = StructureFault(
            pattern, MatchUnknowns(pattern), [&](int u) { return names[u]; }, cells);
        !fault.empty())
        return refuse(fault);

    // The initialisation solves for the algebraic variables and, of each state, for its
    // derivative or (at rest) its value: its unknown c is yp[c] for a state that starts from its
    // value, else y[c].
    std::vector<char> derivativeUnknown(n);
    for (int c = 0; c < n; ++c) derivativeUnknown[c] = isState[c] && !restsAtStart[c];
    {
        std::vector<int> kept;
        const SparseSystem initial = ConsistentPattern(pattern.entryRow, pattern.entryUnknown,
                                                       onDerivative, derivativeUnknown, kept);
        std::vector<std::string> initialNames = names;
        for (int c = 0; c < n; ++c)
            if (derivativeUnknown[c]) initialNames[c] = PathOf(derivativeOf[c]);
        if (std::string fault = StructureFault(
                initial, MatchUnknowns(initial), [&](int u) { return initialNames[u]; }, cells);
            !fault.empty())
            return refuse(
                "the initialisation at time 0 cannot start the states as their specs say: " +
                fault);
    }

    // Each unknown's tolerances: the size of its quantity, and the absolute tolerance the user gave
    // it, for every unknown or by its path.
    std::vector<double> quantitySize, givenAbsolute(n, options.absoluteTolerance.value_or(NAN));
    {
        std::vector<std::pair<int, const RK_VarParam*>> held;
        for (int c = 0; c < n; ++c) held.emplace_back(c, variables[c]);
        for (const Entry& e : m_entries)
            if (e.unknown >= 0 && e.operand && !e.state) held.emplace_back(e.unknown, e.operand);
        quantitySize = ColumnSizes(n, held);
    }
    for (const auto& [path, tolerance] : options.absoluteTolerances) {
        const auto* v = dynamic_cast<const RK_VarParam*>(Find(path));
        const auto it = v ? columnOfCell.find(v->RealCell()) : columnOfCell.end();
        if (it == columnOfCell.end())
            return refuse("cannot take the absolute tolerance of " + path +
                          ": no unknown of the run has that path (a fixed value or a parameter "
                          "takes none)");
        givenAbsolute[it->second] = tolerance;
    }

    // Every start lies inside its bounds, a state's too. A run refused before its first step
    // leaves every value where it stood.
    std::vector<double> before(n), derivativesBefore(n);
    for (int c = 0; c < n; ++c) {
        before[c] = *cells[c];
        if (derivativeOf[c]) derivativesBefore[c] = derivativeOf[c]->fv();
        *cells[c] = StartWithin(*cells[c], *variables[c], BoundsOf(*variables[c]));
    }
    const auto restore = [&] {
        for (int c = 0; c < n; ++c) {
            *cells[c] = before[c];
            if (derivativeOf[c]) *derivativeOf[c]->RealCell() = derivativesBefore[c];
        }
    };
    m_error.clear();
    // The start is made in the mode the run goes on in, so that it starts the rows the run solves.
    const DynamicMode mode;
    for (double* d : derivativeCells) *d = 0.0;
    std::vector<double> y(n), yp(n, 0.0), all(m_entries.size());
    // The columns of the states, and the cells of their derivatives.
    std::vector<int> states;
    std::vector<double*> rateCells;
    for (int c = 0; c < n; ++c)
        if (derivativeOf[c]) {
            states.push_back(c);
            rateCells.push_back(derivativeOf[c]->RealCell());
        }
    // Every value the integrator hands over is checked before an object reads it, as a steady
    // solve checks its unknowns: one pass over the values and the states' derivatives, then the
    // copy. A point refused names the first column with a value, or a derivative, it cannot use.
    const auto place = [&](const double* values, const double* derivatives) {
        const int value = static_cast<int>(std::find_if_not(values, values + n, Usable) - values);
        const auto rate = std::find_if_not(states.begin(), states.end(),
                                           [&](int c) { return Usable(derivatives[c]); });
        if (rate != states.end() && *rate < value)
            return Check(derivatives[*rate], variables[*rate], true);
        if (value < n) return Check(values[value], variables[value], false);
        for (int c = 0; c < n; ++c) *cells[c] = values[c];
        for (size_t k = 0; k < states.size(); ++k) *rateCells[k] = derivatives[states[k]];
        return 0;
    };

    const auto finish = [&](DynamicReport& r) {
        // A steady state reads every derivative as 0.
        for (double* d : derivativeCells) *d = 0.0;
        // A run that stopped keeps its own reason before the post-calls'.
        const std::string reason = r.completed ? "" : r.message;
        m_error.clear();
        if (const int status = Postcalls(); status < 0) {
            r.completed = false; // the values stand, but the procedures did not finish
            r.status = status;
            r.message = reason.empty() ? m_error : reason + "; " + m_error;
        }
        if (!r.completed) m_error = r.message;
        return r;
    };
    // The timed tasks drive their values from the start; each piece of their schedules runs
    // from one of their events to the next.
    std::vector<RK_ModelType*> objects;
    for (const Driven& d : m_driven) objects.push_back(d.object);
    const TimedTasks tasks(objects);
    double pieceStart = start;
    const auto drive = [&](double t) {
        zeb::SetDelayTime(t, pieceStart);
        if (const RK_ModelType* failed = tasks.Drive(t, pieceStart))
            return Stop(failed, "", "could not drive its values at time " + std::to_string(t));
        return 0;
    };
    // The values at time t.
    const auto at = [&](double t, const double* values, const double* derivatives) {
        return drive(t) < 0 ? -1 : place(values, derivatives);
    };
    if (const int status = drive(start); status < 0) {
        restore();
        return refuse(m_error);
    }
    const KeptHistories histories(!delayed.empty(), m_clock.delays);
    const auto record = [&](double t) {
        for (const double* signal : delayed) zeb::RecordDelayed(signal, t, *signal);
    };
    // The initialisation is the steady solve's in its own unknowns, the states held: the start
    // puts the equilibrium models where the flash routine puts them for what they are given (a
    // state among it), the bounds hold at every step, the rows are judged with their given terms,
    // and a refused trial point shortens the step. A continued run keeps the state the run before
    // completed at as long as nothing the rows read has moved since, and otherwise starts from
    // the routine too, so that a value set between the runs takes effect.
    {
        const InitialUnknowns initial(*this, cells, variables, derivativeOf, derivativeUnknown,
                                      continued ? m_clock.ended : std::vector<double>{});
        SteadySystem initialisation;
        if (const int status = PrepareSystem(initialisation, continued); status < 0) {
            restore();
            report.status = status;
            report.message = m_error;
            return report;
        }
        report.initialisation =
            sim::Solve(initialisation.system, initialisation.x, options.initialisation);
        Scatter(initialisation.x.data());
        Explain(initialisation, report.initialisation);
    }
    for (int c = 0; c < n; ++c) {
        y[c] = *cells[c];
        if (derivativeOf[c]) yp[c] = derivativeOf[c]->fv();
    }
    // The state the run starts from is checked against the routine as a steady solve's is.
    if (report.initialisation.converged)
        if (std::string disagreement = EquilibriumDisagreement(); !disagreement.empty()) {
            report.initialisation.converged = false;
            report.initialisation.message = disagreement;
        }
    if (!report.initialisation.converged) {
        report.status = report.initialisation.status;
        report.message = "the initialisation at time " + Number(start) +
                         " failed: " + report.initialisation.message;
        return finish(report);
    }
    record(start);

    DaeSystem dae;
    dae.size = n;
    dae.entryRow = pattern.entryRow;
    dae.entryUnknown = pattern.entryUnknown;
    dae.entryOnDerivative = onDerivative;
    dae.quantitySize = std::move(quantitySize);
    dae.givenAbsolute = std::move(givenAbsolute);
    // Set where the run starts, and after each switch (Integrate).
    RunTolerances tolerances;
    // A point refused is a trial the integrator steps back from: what its evaluation issued is
    // withdrawn once one succeeds again, as in a steady solve. A point refused with values past the
    // bounds a solve keeps (those their types declare, a fraction's upper bound of 1 widened as far
    // as a smoothed row's answer lies past it) by no more than the run's tolerance of the bound
    // (its relative tolerance of the bound's size plus its absolute tolerance, times the square
    // root of the unknowns' number: the most one value's error takes of the integrator's
    // root-mean-square norm at its tolerance) is evaluated with them on the bound, and its rows
    // continued from there along their slopes: the integrator holds a value only to that tolerance,
    // a fraction whose root is 0 (of a component the feed lacks) stands within it on either side,
    // where the routine refuses a negative one, and rows blind to where the value lies would let
    // the integrator take it anywhere. Farther past, the point stays refused.
    std::vector<Bounds> kept(n), declared(n);
    for (int c = 0; c < n; ++c) {
        declared[c] = BoundsOf(*variables[c]);
        kept[c] = Relaxed(declared[c], m_unitSlack);
        dae.lower.push_back(kept[c].lower);
        dae.upper.push_back(std::max(kept[c].lower, kept[c].upper));
        dae.declaredLower.push_back(declared[c].lower);
        dae.declaredUpper.push_back(std::max(declared[c].lower, declared[c].upper));
    }
    std::vector<double> onBound(n), slopes(used.size());
    const auto toBound = [&](double x, const Bounds& b, int c) {
        const double upper = std::max(b.lower, b.upper);
        if (!(x < b.lower || x > upper)) return x;
        const double bound = x < b.lower ? b.lower : upper;
        const double band =
            std::sqrt(n) * (tolerances.relative * std::fabs(bound) + tolerances.slack[c]);
        return std::fabs(x - bound) <= band ? bound : x;
    };
    // The evaluation once `put` has placed the values, or those on the bounds the solve keeps,
    // then, refused still, on those their types declare (a procedure's vapour fraction a rounding
    // past 1 lies within the former): 1 for either.
    const auto evaluated = [&](const auto& put, const double* values, const auto& evaluate) {
        const size_t told = m_messages.size();
        int status = put(values) < 0 ? -1 : evaluate();
        WithdrawRefusals(status, told);
        if (status >= 0) return 0;
        std::copy(values, values + n, onBound.begin());
        for (const std::vector<Bounds>* bounds : {&kept, &declared}) {
            bool moved = false;
            for (int c = 0; c < n; ++c) {
                const double at = toBound(onBound[c], (*bounds)[c], c);
                moved = moved || at != onBound[c];
                onBound[c] = at;
            }
            if (!moved) continue;
            status = put(onBound.data()) < 0 ? -1 : evaluate();
            WithdrawRefusals(status, told);
            if (status >= 0) return 1;
        }
        return status;
    };
    const auto atTime = [&](double t, const double* derivatives) {
        return [&at, t, derivatives](const double* values) { return at(t, values, derivatives); };
    };
    dae.residuals = [&](double t, const double* values, const double* derivatives, double* r) {
        const int status =
            evaluated(atTime(t, derivatives), values, [&] { return EvaluateResiduals(r); });
        if (status != 1) return status;
        if (const int slopeStatus = EvaluateJacobian(all, used, slopes.data()); slopeStatus < 0)
            return slopeStatus;
        for (size_t k = 0; k < used.size(); ++k)
            if (const int c = pattern.entryUnknown[k]; !onDerivative[k])
                r[pattern.entryRow[k]] += slopes[k] * (values[c] - onBound[c]);
        return 0;
    };
    dae.jacobian = [&](double t, const double* values, const double* derivatives, double* entries) {
        return std::min(0, evaluated(atTime(t, derivatives), values,
                                     [&] { return EvaluateJacobian(all, used, entries); }));
    };
    // The values the rows take as given (fixed variables, parameters), whose terms the solves of
    // consistent values judge the rows by, as a steady solve does.
    std::vector<int> given;
    for (size_t e = 0; e < m_entries.size(); ++e)
        if (const Entry& entry = m_entries[e];
            entry.operand && !entry.state && !columnOfCell.count(entry.operand->RealCell()))
            given.push_back(static_cast<int>(e));
    dae.givenTerms = [&](double* terms) { AddGivenTerms(given, all, terms); };
    // Events: the branches in force hold between them.
    Switching switching;
    for (const Driven& d : m_evaluated) {
        const auto& rows = d.object->Book().rows;
        for (size_t k = 0; k < rows.size(); ++k)
            switching.Add(d.firstRow + static_cast<int>(k), rows[k].tokens);
    }
    std::vector<double> scratch(m_rows), ahead(n);
    // The values of the discrete comparisons where the branches were last read, and after the
    // last step.
    std::vector<double> agreed, lately;
    const auto evaluateUnder = [&](zeb::ConditionHold hold, const double* values,
                                   const double* derivatives) {
        const zeb::ScopedConditionHold scope(hold);
        return std::min(0, evaluated([&](const double* v) { return place(v, derivatives); }, values,
                                     [&] { return EvaluateResiduals(scratch.data()); }));
    };
    // What the integrator judges, the same for every flowsheet (error_test.h).
    dae.differential.assign(isState.begin(), isState.end());
    const auto columnOf = [&](const double* cell) {
        const auto it = columnOfCell.find(cell);
        return it == columnOfCell.end() ? -1 : it->second;
    };
    std::vector<int> read;
    for (int i = 0; i < switching.Functions(); ++i) {
        std::vector<int>& columns = dae.switchingColumns.emplace_back();
        for (const double* cell : switching.CellsOf(i))
            if (const int c = columnOf(cell); c >= 0) columns.push_back(c);
        read.insert(read.end(), columns.begin(), columns.end());
    }
    JudgedUnknowns judged =
        Judged(pattern, onDerivative, dae.differential, read, switching.RoundingRows());
    dae.judged = std::move(judged.judged);
    dae.continuous = std::move(judged.continuous);
    tolerances.Set(dae, options.relativeTolerance, y.data(), {});
    if (switching.Functions() > 0 || switching.HasDiscrete() || !tasks.Empty() ||
        !delayed.empty()) {
        dae.nextTimeEvent = [&](double t) {
            // An event within rounding of the time reached is behind it.
            return std::min(tasks.NextEvent(t), zeb::NextDelayEvent(PastRounding(t)));
        };
        if (!delayed.empty())
            dae.accepted = [&](double t, const double* values, const double* derivatives) {
                if (at(t, values, derivatives) < 0) return -1;
                record(t);
                return 0;
            };
        dae.switchingFunctions = switching.Functions();
        switching.Bind(columnOf);
        dae.switching = [&](double t, const double* values, const double* derivatives, double* g,
                            double* scale, double* slope) {
            if (at(t, values, derivatives) < 0) return -1;
            switching.Evaluate(g, scale, slope, derivatives);
            return 0;
        };
        // The values a moment past the time asked, where the values have moved by `moment` times
        // their derivatives.
        const auto moveAhead = [&](const double* values, const double* derivatives, double moment) {
            for (int c = 0; c < n; ++c) ahead[c] = values[c] + moment * derivatives[c];
            return ahead.data();
        };
        // The branches are read a moment past the time asked, where the comparisons that met
        // there have taken their new sides; `discrete`, where given, receives the values of the
        // discrete comparisons there.
        const auto readAhead = [&, moveAhead](zeb::ConditionHold hold, const double* values,
                                              const double* derivatives, double moment,
                                              std::vector<double>* discrete) {
            if (const int status =
                    evaluateUnder(hold, moveAhead(values, derivatives, moment), derivatives);
                status < 0)
                return status;
            if (discrete) switching.Discrete(*discrete);
            return place(values, derivatives);
        };
        dae.choose = [=, &pieceStart](double t, const double* values, const double* derivatives,
                                      double moment) {
            pieceStart = t;
            return drive(t) < 0
                       ? -1
                       : readAhead(zeb::ConditionHold::Free, values, derivatives, moment, nullptr);
        };
        dae.changed = [=, &agreed](double, const double* values, const double* derivatives,
                                   double moment) {
            zeb::ResetConditionChanges();
            return readAhead(zeb::ConditionHold::Probe, values, derivatives, moment, &agreed) >=
                       0 &&
                   zeb::ConditionChanges() > 0;
        };
        dae.discreteConditions = switching.HasDiscrete();
        dae.moved = [=, &agreed, &lately](double, const double* values, const double* derivatives,
                                          double moment) {
            if (place(moveAhead(values, derivatives, moment), derivatives) < 0) return false;
            switching.Discrete(lately);
            return place(values, derivatives) >= 0 && lately != agreed;
        };
    }
    // The branches at the start are those the initialisation solved with.
    if (const int status = evaluateUnder(zeb::ConditionHold::Free, y.data(), yp.data());
        status < 0) {
        report.status = status;
        report.message =
            "the rows could not be evaluated at time " + Number(start) + ": " + m_error;
        return finish(report);
    }
    switching.Discrete(agreed);

    TimeTable& table = report.table;
    table.columns = options.record;
    dae.output = [&](double t, const double* values, const double* derivatives) {
        if (at(t, values, derivatives) < 0) return -1;
        table.times.push_back(t);
        table.values.emplace_back();
        for (const RK_VarParam* v : recorded) table.values.back().push_back(v->fv());
        return 0;
    };
    const IntegrationReport run = [&] {
        const zeb::ScopedConditionHold held(zeb::ConditionHold::Held);
        return Integrate(dae, y, yp, options, start, tolerances);
    }();
    // The next run goes on from where this one ends.
    m_clock.running = true;
    m_clock.time = run.reachedTime;
    m_clock.ended.clear();
    // The reason the rows gave first, then what it led the integrator to.
    if (!run.completed)
        report.message = "the integration stopped at time " + std::to_string(run.reachedTime) +
                         ": " + (m_error.empty() ? run.message : m_error + "; " + run.message);
    // A completed run ends at its values as the rows take them there, on their bounds where the
    // routine refuses them a rounding past those (a fraction of a component the feed lacks at
    // -1e-20), for the check against the routine and the post-calls; a stopped one where it
    // stopped, the refusal that stopped it kept.
    if (run.completed)
        evaluateUnder(zeb::ConditionHold::Held, y.data(), yp.data());
    else
        place(y.data(), yp.data());
    report.completed = run.completed;
    report.reachedTime = run.reachedTime;
    report.steps = run.steps;
    report.newtonIterations = run.newtonIterations;
    report.newtonFailures = run.newtonFailures;
    report.eventTimes = run.eventTimes;
    report.status = run.status;
    // So is the state the run ends at.
    if (run.completed)
        if (std::string disagreement = EquilibriumDisagreement(); !disagreement.empty()) {
            report.completed = false;
            report.status = -1;
            report.message = "the run ended at time " + std::to_string(run.reachedTime) +
                             " in a state the flash routine does not give: " + disagreement;
        }
    finish(report);
    // A completed run ends at a state the rows hold, which a run that goes on from it keeps.
    if (report.completed) m_clock.ended = ReadValues();
    return report;
}

} // namespace sim
