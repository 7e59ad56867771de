// The flowsheet's solve: what is refused before it starts, the sparse system over the objects'
// rows, and the checks of every value the solver hands over or receives.
#include "sim/flowsheet.h"
#include "sim/singularity.h"

#include "bounds.h"
#include "tree.h"
#include "zebexp/container.h"
#include "zebexp/input_checks.h"
#include "zebexp/procedures.h"

#include <kinsol/kinsol.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <utility>

namespace sim {
namespace {

// The rows a failed solve that no object explains names.
constexpr size_t kRowsShown = 3;

// The value and what makes it unusable, or "".
std::string Fault(double x) {
    if (Usable(x)) return "";
    if (!std::isfinite(x)) return Number(x) + ", not a finite number";
    return Number(x) + ", beyond the range of real values (" + Number(kRealRange) + ")";
}

// The object a value belongs to, as messages name it: the nearest model above it (a global, the
// value itself).
const RK_Containable* Holder(const RK_VarParam& value) {
    for (const RK_Containable* c = value.Owner(); c; c = c->Owner())
        if (dynamic_cast<const RK_ModelType*>(c)) return c;
    return &value;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

} // namespace

const zeb::RowRecord* Flowsheet::RowRecordOf(int row, const RK_ModelType*& object) const {
    const int owner = OwnerOfRow(row);
    if (owner < 0) return nullptr;
    const Driven& d = m_evaluated[owner];
    const auto& rows = d.object->Book().rows;
    if (row - d.firstRow >= static_cast<int>(rows.size())) return nullptr;
    object = d.object;
    return &rows[row - d.firstRow];
}

std::string Flowsheet::RowName(int row) const {
    const RK_ModelType* object = nullptr;
    if (const zeb::RowRecord* record = RowRecordOf(row, object))
        return PathOf(object) + " equation " + record->name;
    return "row " + std::to_string(row);
}

int Flowsheet::StopAtRow(int row, std::string why) {
    const RK_ModelType* object = nullptr;
    if (const zeb::RowRecord* record = RowRecordOf(row, object))
        return Stop(object, record->name, std::move(why));
    return Stop(RowName(row) + ": " + why);
}

std::string Flowsheet::Refusal(bool run) {
    if (!m_built)
        return m_staleBecause.empty() ? "the flowsheet is not built: call Build before Solve"
                                      : "the structure changed since the last Build (" +
                                            m_staleBecause + "): call Build again before Solve";

    if (std::string mismatch = SignalMismatch(); !mismatch.empty()) return mismatch;

    // Each value the rows cannot take is a reason of its own, concerning the object that holds
    // it. Given values come first, then those the options compute from them, then the starts of
    // unknowns, and of each, values outside their bounds before values not usable at all: what
    // follows from a given value (a constant computed from a temperature below absolute zero, a
    // power of a concentration whose exponent is not a number) is unusable because of it.
    struct Unusable {
        const RK_VarParam* value;
        int rank;
        std::string text;
    };
    std::vector<Unusable> unusable;
    for (const Read& r : m_read) {
        const double x = r.value->fv();
        // An unknown's finite start is judged where the start leaves it (UnusableStarts): its
        // type's own start may lie beyond the range (a product of concentrations at 0, each
        // floored at 1e-35), where the start finds it anew.
        if (r.unknown && !run && std::isfinite(x)) continue;
        const int source = r.unknown ? 2 : r.value->IsComputed() ? 1 : 0;
        if (std::string fault = Fault(x); !fault.empty())
            unusable.push_back({r.value, 2 * source + 1, PathOf(r.value) + " is " + fault});
        else if (!r.unknown)
            // A fixed value or a parameter the solve may not move into its bounds.
            if (std::string where = Outside(x, BoundsOf(*r.value)); !where.empty())
                unusable.push_back(
                    {r.value, 2 * source, PathOf(r.value) + " is " + Number(x) + ", " + where});
    }
    std::stable_sort(unusable.begin(), unusable.end(),
                     [](const Unusable& a, const Unusable& b) { return a.rank < b.rank; });
    if (!unusable.empty()) {
        m_blamed = {};
        for (const Unusable& u : unusable) BlameAlso(Holder(*u.value), "", u.text);
        return m_error;
    }
    // What the objects' types take as given is checked before anything reads it.
    // Their refusals concern the object checked.
    for (const Driven& d : m_driven) {
        m_calling = d.object;
        const int status = zeb::CheckInputs(*d.object, run ? zeb::CheckTime::kBeforeRun
                                                           : zeb::CheckTime::kBeforeSolve);
        m_calling = nullptr;
        if (status < 0) {
            Blame(d.object, "",
                  "the values it was given are refused (" + std::to_string(status) + ")");
            return m_error;
        }
    }
    return "";
}

bool Flowsheet::UnusableStarts() {
    m_blamed = {};
    bool unusable = false;
    for (const Read& r : m_read)
        if (std::string fault = Fault(r.value->fv()); r.unknown && !fault.empty()) {
            BlameAlso(Holder(*r.value), "", PathOf(r.value) + " is " + fault);
            unusable = true;
        }
    return unusable;
}

double Flowsheet::StartWithin(double start, const RK_VarParam& variable, const Bounds& declared) {
    // A start from a converged state may stand as far past a bound as the iteration may go; one
    // beyond that starts at the bound.
    if (Inside(start, Relaxed(declared, m_unitSlack)) == start) return start;
    const double x = Inside(start, declared);
    Issue(1, &variable, "",
          "its start, " + Number(start) + ", is " + Outside(start, declared) +
              ": the solve starts from " + Number(x));
    return x;
}

void Flowsheet::CheckSolvedState() {
    for (const Driven& d : m_driven) {
        m_calling = d.object;
        zeb::CheckInputs(*d.object, zeb::CheckTime::kAfterSolve);
    }
    m_calling = nullptr;
}

void Flowsheet::Failed(std::string& message) {
    m_error = message;
    IssueError();
    GatherErrors();
    message = m_error;
}

void Flowsheet::Scatter(const double* x) const {
    for (size_t i = 0; i < m_unknowns.size(); ++i) *m_unknowns[i] = x[i];
}

int Flowsheet::Stop(std::string why) {
    if (m_error.empty()) m_error = std::move(why);
    return -1;
}

int Flowsheet::Stop(const RK_Containable* object, std::string label, std::string why) {
    if (m_error.empty()) Blame(object, std::move(label), std::move(why));
    return -1;
}

void Flowsheet::RefuseStart(const RK_Containable* object, std::string why) {
    if (m_beyondObject) return;
    m_beyondObject = object;
    m_beyondText = std::move(why);
}

void Flowsheet::RefuseStart(const RK_VarParam& value, std::string why) {
    RefuseStart(Holder(value), std::move(why));
}

int Flowsheet::Check(double x, const RK_VarParam* variable, bool derivative) {
    if (Usable(x)) return 0;
    return Stop(std::string("the iteration took ") + (derivative ? "the derivative of " : "") +
                PathOf(variable) + " to " + Fault(x));
}

namespace {

// The object two ahead of `i` is fetched into the cache while `i` is evaluated: on a large
// flowsheet each object's first touch would otherwise wait on memory.
template <class T> void FetchAhead(const std::vector<T>& evaluated, size_t i) {
    if (i + 2 < evaluated.size()) __builtin_prefetch(evaluated[i + 2].object);
}

} // namespace

// Each object's residuals are tested while they are still in the cache; the first row that
// cannot be measured is reported once every object has answered.
int Flowsheet::EvaluateResiduals(double* r) {
    int bad = -1;
    for (size_t i = 0; i < m_evaluated.size(); ++i) {
        FetchAhead(m_evaluated, i);
        const Driven& d = m_evaluated[i];
        const int rows = d.rows;
        m_calling = d.object;
        int end = d.object->Residuals(r, 0, d.firstRow);
        if (end < 0) {
            Stop(d.object, "", "Residuals returned " + std::to_string(end));
            return end;
        }
        if (end != d.firstRow + rows)
            return Stop(d.object, "",
                        "Residuals did not end after its " + std::to_string(rows) + " rows");
        for (int k = d.firstRow; k < end && bad < 0; ++k)
            if (!Measurable(r[k])) bad = k;
    }
    if (bad < 0) return 0;
    std::string why = "the residual is " + Number(r[bad]);
    if (std::isfinite(r[bad]))
        why += ", beyond the largest the solve measures (" + Number(kMeasurableResidual) + ")";
    return StopAtRow(bad, std::move(why));
}

int Flowsheet::EvaluateJacobian(std::vector<double>& all, const std::vector<int>& used,
                                double* values) {
    std::fill(all.begin(), all.end(), 0.0);
    for (size_t i = 0; i < m_evaluated.size(); ++i) {
        FetchAhead(m_evaluated, i);
        const Driven& d = m_evaluated[i];
        m_calling = d.object;
        int end = d.object->Jacobian(all.data(), 0, d.firstEntry);
        if (end < 0) {
            Stop(d.object, "", "Jacobian returned " + std::to_string(end));
            return end;
        }
    }
    for (size_t k = 0; k < used.size(); ++k) {
        const Entry& e = m_entries[used[k]];
        if (!std::isfinite(all[used[k]]))
            return StopAtRow(e.row, "the derivative by " +
                                        (e.state ? "the time derivative of " + PathOf(e.state)
                                                 : PathOf(m_unknownVariables[e.unknown])) +
                                        " is " + Number(all[used[k]]));
        values[k] = all[used[k]];
    }
    return 0;
}

std::string Flowsheet::StructureFault(const SparseSystem& system, const std::vector<int>& rowOf,
                                      const std::function<std::string(int)>& unknownName,
                                      const std::vector<double*>& cells) const {
    const bool square = system.rows == system.unknowns;
    const StructuralCheck check = CheckStructure(system, rowOf);
    if (square && check.Sound()) return "";
    std::ostringstream msg;
    msg << (!square ? "the system is not square: " : "the system is singular: ") << system.rows
        << " equations, " << system.unknowns << " unknowns";
    for (int r : check.unmatchedRows) {
        msg << "; over-specified: " << RowName(r);
        if (const std::string values = OverSpecified(system, rowOf, r, unknownName, cells);
            !values.empty())
            msg << " (" << values << ")";
    }
    for (int u : check.unmatchedUnknowns) msg << "; under-specified: " << unknownName(u);
    if (!check.unmatchedUnknowns.empty()) {
        for (const std::string& difference : m_componentDifferences) msg << "; " << difference;
        // A value the user fixed that no row reads specifies nothing: it is what the user meant
        // to specify (a vapour fraction given to a stream whose phases hold no vapour).
        std::set<const double*> read;
        for (const Read& r : m_read) read.insert(r.value->RealCell());
        for (const Root& r : m_roots)
            WalkAsItStands(r.object, 0, [&](RK_Containable* c, int) {
                const auto* v = KindOf<RK_REALVARIABLE>(c);
                if (v && v->CurrSpec() == RK_FIXED && v->SPEC().IsUserSet() &&
                    !read.count(v->RealCell()))
                    msg << "; fixed, but read by no row: " << PathOf(v);
            });
    }
    return msg.str();
}

std::string Flowsheet::OverSpecified(const SparseSystem& system, const std::vector<int>& rowOf,
                                     int row, const std::function<std::string(int)>& unknownName,
                                     const std::vector<double*>& cells) const {
    std::vector<int> unknowns;
    const std::vector<int> rows = OverDetermined(system, rowOf, row, unknowns);
    if (unknowns.empty()) return "";
    // A long chain of rows behind one value is named by its first few.
    constexpr size_t kNamed = 4;
    const auto list = [&](size_t count, const auto& name) {
        std::string text;
        for (size_t k = 0; k < std::min(count, kNamed); ++k) text += (k ? ", " : "") + name(k);
        if (count > kNamed) text += " and " + std::to_string(count - kNamed) + " more";
        return text;
    };
    const auto value = [&](size_t k) {
        const std::string name = unknownName(unknowns[k]);
        std::vector<std::string> shared;
        // The variables the rows read with this value: a state through its derivative.
        for (const Entry& e : m_entries) {
            const RK_VarParam* v = e.state ? e.state : e.operand;
            if (!v || v->RealCell() != cells[unknowns[k]]) continue;
            const std::string path = PathOf(v);
            if (path != name && std::find(shared.begin(), shared.end(), path) == shared.end())
                shared.push_back(path);
        }
        return shared.empty() ? name
                              : name + ", connected to " +
                                    list(shared.size(), [&](size_t i) { return shared[i]; }) + ",";
    };
    const auto rowName = [&](size_t k) { return RowName(rows[k]); };
    if (unknowns.size() == 1 && rows.size() == 2)
        return value(0) + " is determined twice: by " + rowName(0) + " and by " + rowName(1);
    return list(unknowns.size(), value) + " are determined by " + std::to_string(rows.size()) +
           " equations, one too many: " + list(rows.size(), rowName);
}

void Flowsheet::Withdraw(size_t from) {
    m_messages.erase(m_messages.begin() + static_cast<std::ptrdiff_t>(from), m_messages.end());
    std::erase_if(m_told, [&](const auto& entry) { return entry.second >= from; });
}

void Flowsheet::WithdrawRefusals(int status, size_t told) {
    if (status < 0) {
        if (!m_refusedFrom) m_refusedFrom = told;
        return;
    }
    if (!m_refusedFrom) return;
    Withdraw(*m_refusedFrom);
    m_error.clear();
    m_blamed = {};
    m_refusedFrom.reset();
}

// The values alone are read first: their variables only to name one that is not usable.
int Flowsheet::CheckAndScatter(const double* x) {
    const double* end = x + m_unknowns.size();
    if (const double* bad = std::find_if_not(x, end, Usable); bad != end)
        return Check(*bad, m_unknownVariables[bad - x], false);
    Scatter(x);
    return 0;
}

std::vector<double> Flowsheet::ReadValues() const {
    std::vector<double> values;
    values.reserve(m_read.size());
    for (const Read& r : m_read) values.push_back(r.value->fv());
    return values;
}

std::vector<std::string> Flowsheet::UnknownNames() const {
    std::vector<std::string> names;
    names.reserve(m_unknownVariables.size());
    for (const RK_VarParam* v : m_unknownVariables) names.push_back(PathOf(v));
    return names;
}

int Flowsheet::Steady(SteadySystem& steady, bool keepSolved) {
    const int status = Prepare(steady, keepSolved);
    if (status == 0) steady.names = UnknownNames();
    return status;
}

// The unknowns' names are made only where a message needs them.
int Flowsheet::Prepare(SteadySystem& steady, bool keepSolved) {
    m_error = Refusal();
    if (!m_error.empty()) return -1;
    return PrepareSystem(steady, keepSolved);
}

void Flowsheet::AddGivenTerms(const std::vector<int>& given, const std::vector<double>& all,
                              double* terms) const {
    for (const int e : given) {
        const Entry& entry = m_entries[e];
        terms[entry.row] += std::fabs(all[e] * entry.operand->fv());
    }
}

void Flowsheet::ExchangeUnknowns(UnknownSet& other) {
    std::swap(m_unknowns, other.cells);
    std::swap(m_unknownVariables, other.variables);
    std::swap(m_givenAtStart, other.givenAtStart);
    std::swap(m_solved, other.solved);
    for (size_t e = 0; e < m_entries.size(); ++e) std::swap(m_entries[e].unknown, other.ofEntry[e]);
    for (size_t k = 0; k < m_read.size(); ++k) {
        const bool unknown = other.read[k];
        other.read[k] = m_read[k].unknown;
        m_read[k].unknown = unknown;
    }
}

int Flowsheet::PrepareSystem(SteadySystem& steady, bool keepSolved) {
    SparseSystem& system = steady.system;
    system = SparseSystem{};
    system.rows = m_rows;
    system.unknowns = Unknowns();
    steady.used.clear();
    steady.used.reserve(m_entries.size());
    steady.given.clear();
    system.entryRow.reserve(m_entries.size());
    system.entryUnknown.reserve(m_entries.size());
    for (size_t e = 0; e < m_entries.size(); ++e) {
        const Entry& entry = m_entries[e];
        if (entry.unknown < 0) {
            if (entry.operand && !entry.state) steady.given.push_back(static_cast<int>(e));
            continue;
        }
        steady.used.push_back(static_cast<int>(e));
        system.entryRow.push_back(entry.row);
        system.entryUnknown.push_back(entry.unknown);
    }

    steady.names.clear();
    const std::vector<int> matching = MatchUnknowns(system);
    m_error = StructureFault(
        system, matching, [this](int u) { return PathOf(m_unknownVariables[u]); }, m_unknowns);
    if (!m_error.empty()) return -1;

    steady.all.assign(m_entries.size(), 0.0);
    m_refusedFrom.reset();
    system.residuals = [this](const double* x, double* r) {
        const size_t told = m_messages.size();
        const int status = CheckAndScatter(x) < 0 ? -1 : EvaluateResiduals(r);
        WithdrawRefusals(status, told);
        return status;
    };
    system.jacobian = [this, &steady](const double* x, double* values) {
        return CheckAndScatter(x) < 0 ? -1 : EvaluateJacobian(steady.all, steady.used, values);
    };
    system.givenTerms = [this, &steady](double* given) {
        AddGivenTerms(steady.given, steady.all, given);
    };
    // The procedures' pre-calls set the start of the outputs they prepare.
    if (const int status = Precalls(); status < 0) return status;
    m_beyondObject = nullptr;
    m_rowsOutOfDate.clear();
    // A converged state solved again as it stands, nothing it reads moved, is kept: the start
    // writes the routine's state, which the rows of a smoothed basis hold only beside it, and a
    // search from the state's own neighbourhood may stop short of it.
    // The unknowns' bounds, read from their variables once, in their order: the start's rows of
    // one unknown read them again.
    m_unknownBounds.resize(2 * m_unknowns.size());
    for (size_t i = 0; i < m_unknowns.size(); ++i) {
        const Bounds declared = BoundsOf(*m_unknownVariables[i]);
        m_unknownBounds[2 * i] = declared.lower;
        m_unknownBounds[2 * i + 1] = declared.upper;
    }
    if (!keepSolved || m_solved.empty() || m_solved != ReadValues())
        StartUnknowns(system, matching, steady.all);
    if (!m_rowsOutOfDate.empty())
        return Stop(m_rowsOutOfDate +
                    ": the rows declared for its state at the build do not fit the state the "
                    "start found");
    if (m_beyondObject) return Stop(m_beyondObject, "", m_beyondText);
    if (UnusableStarts()) return -1;
    // A state whose rows leave an unknown undetermined, as the object's type tells from the values
    // the start put, is refused before a step.
    for (const Driven& d : m_driven) {
        m_calling = d.object;
        const int refused = zeb::CheckInputs(*d.object, zeb::CheckTime::kAfterStart);
        m_calling = nullptr;
        if (refused < 0)
            return Stop(d.object, "",
                        "the state its start found is refused (" + std::to_string(refused) + ")");
    }
    steady.x.resize(m_unknowns.size());
    system.lower.resize(steady.x.size());
    system.upper.resize(steady.x.size());
    system.declaredLower.resize(steady.x.size());
    system.declaredUpper.resize(steady.x.size());
    for (size_t i = 0; i < steady.x.size(); ++i) {
        const Bounds declared{m_unknownBounds[2 * i], m_unknownBounds[2 * i + 1]};
        const Bounds bounds = Relaxed(declared, m_unitSlack);
        system.lower[i] = bounds.lower;
        system.upper[i] = std::max(bounds.lower, bounds.upper);
        system.declaredLower[i] = declared.lower;
        system.declaredUpper[i] = std::max(declared.lower, declared.upper);
        steady.x[i] = StartWithin(*m_unknowns[i], *m_unknownVariables[i], declared);
    }
    return 0;
}

SolveReport Flowsheet::Solve(const SolveOptions& options) {
    const Listening listening(*this, "solve");
    // Refused before the start moves any value.
    if (std::string fault = OptionsFault(options); !fault.empty()) {
        SolveReport report;
        report.status = -1;
        report.message = std::move(fault);
        Failed(report.message);
        report.messages = m_messages;
        return report;
    }
    SolveReport report = SolveSteady(options);
    // A start that found a model's rows declared for another state than it holds (its feed now of
    // one component) builds the structure again, the model declaring the rows of that state, and
    // solves from there.
    if (!m_rowsOutOfDate.empty()) {
        m_rowsOutOfDate.clear();
        m_error.clear();
        const SolveSeconds first = report.seconds;
        if (BuildStructure()) {
            report = SolveSteady(options);
            report.seconds.start += first.start;
        } else {
            report.message = m_error;
        }
    }
    m_calling = nullptr;
    m_label.clear();
    if (!report.converged) Failed(report.message);
    report.messages = m_messages;
    return report;
}

std::string Flowsheet::Unexplained() {
    const bool explained = std::any_of(m_messages.begin(), m_messages.end(), [](const Message& m) {
        return m.severity < 0 && !m.path.empty();
    });
    if (explained || m_rows == 0) return "";
    std::vector<double> r(m_rows);
    if (EvaluateResiduals(r.data()) < 0) return "";
    std::vector<int> order(m_rows);
    for (int k = 0; k < m_rows; ++k) order[k] = k;
    const size_t shown = std::min<size_t>(kRowsShown, order.size());
    std::partial_sort(order.begin(), order.begin() + shown, order.end(),
                      [&](int a, int b) { return std::fabs(r[a]) > std::fabs(r[b]); });
    std::vector<std::string> rows;
    for (size_t k = 0; k < shown; ++k)
        rows.push_back(RowName(order[k]) + " (" + Number(r[order[k]]) + ")");
    std::string out = "largest residuals: " + Joined(rows, ", ");
    std::vector<std::string> held;
    for (size_t i = 0; i < m_unknowns.size(); ++i) {
        const double x = *m_unknowns[i];
        const Bounds bounds = BoundsOf(*m_unknownVariables[i]);
        if (x <= bounds.lower || x >= bounds.upper)
            held.push_back(PathOf(m_unknownVariables[i]) + " = " + Number(x) +
                           (x <= bounds.lower ? " (its lower bound)" : " (its upper bound)"));
    }
    if (!held.empty()) out += "; held at a bound: " + Joined(held, ", ");
    return out;
}

// A Jacobian that could not be factored at the point the solve stopped, in words: which rows
// depend on the others and which unknowns they leave undetermined.
std::string Flowsheet::Singular(SteadySystem& steady) {
    std::vector<double> values(steady.system.entryRow.size());
    if (steady.system.jacobian(steady.x.data(), values.data()) < 0) return "";
    const Singularity s = FindSingularity(steady.system, values);
    std::vector<std::string> rows(m_rows);
    for (int r : s.rows) rows[r] = RowName(r);
    return DescribeSingularity(s, steady.system.unknowns, rows, UnknownNames());
}

void Flowsheet::Explain(SteadySystem& steady, SolveReport& report) {
    if (!report.converged && !m_error.empty()) report.message = m_error;
    for (HeldUnknown& h : report.held) h.path = PathOf(m_unknownVariables[h.unknown]);
    // The unknown left undetermined and its row, by name.
    if (const Undetermined& u = report.undetermined; u.unknown >= 0) {
        const std::string places = Undecided(u, {}, {});
        if (const size_t at = report.message.find(places); at != std::string::npos)
            report.message.replace(
                at, places.size(),
                Undecided(u, PathOf(m_unknownVariables[u.unknown]), RowName(u.row)));
    }
    if (report.converged) return;
    if (report.status == KIN_LSETUP_FAIL)
        if (std::string why = Singular(steady); !why.empty()) report.message += "; " + why;
    if (std::string why = Unexplained(); !why.empty() && report.undetermined.unknown < 0)
        report.message += "; " + why;
}

SolveReport Flowsheet::SolveSteady(const SolveOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    auto phase = Clock::now();
    SolveReport report;
    report.status = -1;
    // A solve that fails before its first step leaves every value where it stood, the start too.
    std::vector<double> before;
    if (m_built) {
        before.reserve(m_unknowns.size());
        for (const double* u : m_unknowns) before.push_back(*u);
    }
    SteadySystem steady;
    const int status = Prepare(steady, true);
    m_solved.clear();
    if (status < 0) {
        if (!before.empty()) Scatter(before.data());
        report.status = status;
        report.message = m_error;
        report.seconds.start = seconds(phase);
        return report;
    }
    const double start = seconds(phase);
    phase = Clock::now();
    // The bounds keep every trial point within them from the first step: an object is never
    // handed a state its variables' types forbid (a moment driven negative).
    report = sim::Solve(steady.system, steady.x, options);
    report.seconds.start = start;
    report.seconds.steps = seconds(phase);
    phase = Clock::now();
    Scatter(steady.x.data());
    if (!report.converged && report.iterations == 0) Scatter(before.data());
    Explain(steady, report);
    if (report.converged) {
        if (std::string disagreement = EquilibriumDisagreement(); !disagreement.empty()) {
            report.converged = false;
            report.message = disagreement;
        }
        CheckSolvedState();
    }
    if (const int status = Postcalls(); status < 0) {
        report.converged = false; // the values stand, but the procedures did not finish
        report.status = status;
        report.message = m_error;
    }
    if (report.converged) m_solved = ReadValues();
    report.seconds.check = seconds(phase);
    return report;
}

} // namespace sim
