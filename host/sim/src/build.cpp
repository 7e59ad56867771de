// The host's walk over the flowsheet that builds its structure: dimensions and assignments until
// the arrays settle, shared values of connected ports, equations and patterns, and the assembly of
// rows and unknowns.
#include "sim/flowsheet.h"

#include "bounds.h"

#include "brenik/generic.h"
#include "tree.h"
#include "zebexp/assignment_passes.h"
#include "zebexp/components.h"
#include "zebexp/container.h"
#include "zebexp/equilibrium.h"
#include "zebexp/parameter_checks.h"
#include "zebexp/procedure_inputs.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace sim {
namespace {

// Contexts of assignments: a root assigns with the largest, each level of containment below it
// with less, and every class level of one object takes one less than the level above it; see
// the precedence rule of RK_VarParamProp::Assign.
constexpr int kRootContext = 1000000;
constexpr int kContextPerDepth = 1000;
constexpr int kMaxAssignmentPasses = 20;

} // namespace

void Flowsheet::ReturnCells() {
    for (const Root& r : m_roots)
        WalkAsItStands(r.object, 0, [](RK_Containable* c, int) {
            if (auto* v = KindOf<RK_REALVARIABLE>(c)) {
                const double value = v->fv();
                v->ShareRealCell(nullptr);
                *v->RealCell() = value;
                v->ShareDerivativeCell(nullptr);
            }
        });
    m_cells.clear();
}

void Flowsheet::PackCells() {
    // Variables that share a value share its time derivative too, asked for or not: a run moves
    // them as one.
    std::map<const double*, RK_Variable*> firstOfCell;
    for (const Root& r : m_roots)
        WalkAsItStands(r.object, 0, [&](RK_Containable* c, int) {
            auto* v = KindOf<RK_REALVARIABLE>(c);
            if (!v) return;
            if (!v->SharesRealCell()) {
                m_cells.push_back(v->fv());
                v->ShareRealCell(&m_cells.back());
                return;
            }
            const auto [first, alone] = firstOfCell.emplace(v->RealCell(), v);
            if (alone) return;
            RK_Variable* f = first->second;
            if (!f->SharedDerivativeCell()) {
                m_cells.push_back(f->DerivativeValue());
                f->ShareDerivativeCell(&m_cells.back());
            }
            v->ShareDerivativeCell(f->SharedDerivativeCell());
        });
}

bool Flowsheet::EachConnectedPair(
    const std::function<void(RK_REALVARIABLE& outlet, RK_REALVARIABLE& inlet)>& pair) {
    for (const auto& [from, to] : m_connections) {
        // Members match by name, array elements by index, at every level of the port.
        RK_Containable* outlet = Find(from);
        RK_Containable* inlet = Find(to);
        if (!outlet || !inlet) {
            m_error = "the connection of " + from + " to " + to + " lost its port";
            return false;
        }
        std::vector<std::pair<RK_Containable*, RK_Containable*>> pending{{outlet, inlet}};
        while (!pending.empty()) {
            auto [p, q] = pending.back();
            pending.pop_back();
            for (RK_Containable* member : p->Properties()) {
                RK_Containable* twin = q->FindProperty(member->Name());
                if (!twin) continue;
                auto* x = KindOf<RK_REALVARIABLE>(member);
                auto* y = KindOf<RK_REALVARIABLE>(twin);
                if (x && y)
                    pair(*x, *y);
                else
                    pending.emplace_back(member, twin);
            }
        }
    }
    return true;
}

bool Flowsheet::MatchConnections() {
    // A variable the other port of its connection has a twin of is matched, as the host marks it:
    // the objects' assignments tell a matched inlet member from one nothing gives a value.
    return EachConnectedPair([](RK_REALVARIABLE& x, RK_REALVARIABLE& y) {
        for (RK_REALVARIABLE* v : {&x, &y}) {
            RK_Value matched(true, RK_Value::kUserFlag);
            v->ISMATCHED().Assign(&matched);
        }
    });
}

bool Flowsheet::ShareConnections() {
    // Sharing starts afresh: every variable takes back its own cell with the value it shows.
    ReturnCells();
    // The outlet's value is the connection's.
    return EachConnectedPair([this](RK_REALVARIABLE& x, RK_REALVARIABLE& y) {
               m_cells.push_back(x.fv());
               x.ShareRealCell(&m_cells.back());
               y.ShareRealCell(&m_cells.back());
           }) &&
           ShareSignals();
}

// An array whose element the host could not allocate has a row or a variable missing: the
// structure is not sound.
bool Flowsheet::CheckArrays() {
    for (const Root& r : Walked())
        WalkAsItStands(r.object, 0, [&](RK_Containable* c, int) {
            auto* array = KindOf<RK_BASE>(c);
            if (array && array->Status() < 0 && m_error.empty())
                Blame(array, "", "an element of the array could not be created");
        });
    return m_error.empty();
}

// A text the user set before the parameter's type gave it the values it takes (at the first
// Build) is judged once they are given.
bool Flowsheet::CheckTexts() {
    for (const Root& r : Walked())
        WalkAsItStands(r.object, 0, [&](RK_Containable* c, int) {
            auto* p = KindOf<RK_STRINGPARAMETER>(c);
            if (!m_error.empty() || !p || !p->IsUserSet() || zeb::Admits(*p, p->Value())) return;
            std::string values;
            for (const std::string& v : p->VALID().Text().Strings())
                values += (values.empty() ? "\"" : ", \"") + v + "\"";
            m_error = PathOf(p) + " is \"" + p->String() + "\", not one of its values " + values;
        });
    return m_error.empty();
}

// A replaceable sub-model whose default could not be allocated when its owner was created gets it
// now; one still without it leaves the structure unsound.
bool Flowsheet::CheckVirtuals() {
    for (const Root& r : Walked())
        Walk(r.object, 0, [&](RK_Containable* c, int) {
            auto* wrapper = KindOf<RK_VirtualBase>(c);
            if (wrapper && !wrapper->EnsureObject() && m_error.empty())
                Blame(wrapper, "", "the replaceable sub-model could not be created");
        });
    return m_error.empty();
}

// A stream whose outlet feeds its own inlet carries whatever it carries: nothing determines it.
bool Flowsheet::CheckConnections() {
    for (const auto& [from, to] : m_connections) {
        const RK_Containable* outlet = Find(from);
        const RK_Containable* inlet = Find(to);
        const auto* stream =
            outlet ? dynamic_cast<const RK_GENERICSTREAM*>(outlet->Owner()) : nullptr;
        if (stream && inlet && inlet->Owner() == stream) {
            m_error = PathOf(stream) + " is connected to itself (" + from + " to " + to +
                      "): nothing would determine what it carries";
            return false;
        }
    }
    return true;
}

namespace {

// The components of `names` that `others` lacks (without regard to case), listed.
std::string Lacking(const std::vector<std::string>& names, const std::vector<std::string>& others) {
    std::string out;
    for (const std::string& n : names)
        if (std::none_of(others.begin(), others.end(), [&](const std::string& o) {
                return ZebCompareCI(n.c_str(), o.c_str()) == 0;
            }))
            out += (out.empty() ? "" : ", ") + n;
    return out;
}

} // namespace

// Connected ports whose component lists differ pass on only what both hold: each difference is
// said, and a solve that the difference leaves without enough rows names it.
void Flowsheet::CompareComponents() {
    m_componentDifferences.clear();
    const auto names = [](const RK_Containable* port) {
        const RK_COMPONENTLISTNAME* list = port ? port->ComponentList() : nullptr;
        return list ? list->ComponentSet().Value().Strings() : std::vector<std::string>{};
    };
    for (const auto& [from, to] : m_connections) {
        const std::vector<std::string> outlet = names(Find(from)), inlet = names(Find(to));
        std::string differences;
        if (std::string only = Lacking(outlet, inlet); !only.empty())
            differences = only + " only at " + from;
        if (std::string only = Lacking(inlet, outlet); !only.empty())
            differences += (differences.empty() ? "" : ", ") + only + " only at " + to;
        if (differences.empty()) continue;
        m_componentDifferences.push_back(from + " and " + to + " carry different components (" +
                                         differences + ")");
        Issue(1, m_componentDifferences.back());
    }
}

bool Flowsheet::Build() {
    const Listening listening(*this, "build");
    const bool built = BuildStructure();
    m_calling = nullptr;
    if (built) WarnOfInactiveSettings();
    if (!built) {
        IssueError();
        GatherErrors();
    }
    return built;
}

bool Flowsheet::BuildStructure() {
    m_error.clear();
    m_built = false;
    if (!CheckVirtuals() || !CheckConnections()) return false;
    for (RK_ModelType* c : Containers()) c->SetDims();
    // The specifications the library's assignments set at an earlier build go back to their
    // defaults, and the passes below make those that hold now: a composition basis left for
    // another leaves its array fixed no longer.
    for (const Root& r : Walked())
        WalkAsItStands(r.object, 0, [](RK_Containable* c, int) {
            auto* v = KindOf<RK_Variable>(c);
            if (!v) return;
            RK_VarParamProp& spec = v->SPEC();
            if (!spec.IsUserSet() && !spec.IsComputed() &&
                spec.AssignedContext() != RK_VarParamProp::kDefaultContext)
                spec.SetSystemDefault(*v->RK_DefaultSPEC());
        });

    // Assignments decide which arrays have elements; repeat until no element appears or goes
    // and no held setting finds its element. A pass may meet an element that a later pass
    // creates: a failure counts only once a pass leaves the structure as it found it.
    const RK_ModelType* failed = nullptr;
    std::string failure;
    for (int pass = 0;; ++pass) {
        if (pass == kMaxAssignmentPasses) {
            m_error = "the assignments do not settle the structure" +
                      (failed ? "; the last pass failed in " + PathOf(failed) + ": " + failure
                              : std::string());
            return false;
        }
        const long generation = zeb::ElementGeneration();
        failed = nullptr;
        failure.clear();
        if (!MatchConnections()) return false;
        zeb::ProvisionalPass held;
        for (const Root& r : Walked())
            Walk(r.object, 0, [&](RK_Containable* c, int depth) {
                auto* m = KindOf<RK_ModelType>(c);
                if (!m) return;
                m_calling = m;
                m->SetDims();
                const long status =
                    m->ExecuteAssignments(kRootContext - kContextPerDepth * depth, 0);
                const std::string message = held.Take();
                if (status < 0 && !failed) {
                    failed = m;
                    failure = message.empty() ? "assignments returned " + std::to_string(status)
                                              : message;
                }
            });
        // Elements whose index an object's assignments removed for good go now.
        for (const Root& r : Walked())
            Walk(r.object, 0, [&](RK_Containable* c, int) {
                if (auto* array = KindOf<RK_BASE>(c)) array->Settle();
            });
        bool applied = false, reapplied = false;
        if (!ApplyHeldSettings(applied) || !ApplyKeptSettings(reapplied)) return false;
        if (!applied && !reapplied && generation == zeb::ElementGeneration()) break;
    }
    if (!m_held.empty()) {
        std::string paths;
        for (const auto& setting : m_held) paths += (paths.empty() ? "" : ", ") + setting.first;
        m_error = "cannot set " + paths + ": no element has that path once the structure is built";
        m_held.clear();
    } else if (failed) {
        Blame(failed, "", failure);
    }
    if (!m_error.empty()) return false;
    if (!CheckArrays() || !CheckTexts() || !ShareConnections()) return false;
    PackCells();

    RK_ModelType::m_stLastGroup = 0;
    m_driven.clear();
    for (RK_ModelType* c : Containers()) {
        m_calling = c;
        int n = c->SetUpEquations();
        if (n < 0) {
            Blame(c, "", "SetUpEquations returned " + std::to_string(n));
            return false;
        }
        if (auto* model = KindOf<RK_EquilibriumModel>(c)) model->RowsDeclared();
        m_driven.push_back({c, 0, 0});
    }
    // A fraction or a factor may end past its bound of 1 as far as any smoothed model takes it:
    // the rows around such a model (a stream's compositions) carry its answer on.
    m_unitSlack = 0.0;
    for (const Driven& d : m_driven) m_unitSlack = std::max(m_unitSlack, SmoothingSlack(*d.object));
    for (Driven& d : m_driven) {
        std::vector<int> rows(d.object->Book().declaredEntries + 1);
        std::vector<int> cols(rows.size());
        int* r = rows.data();
        int* c = cols.data();
        m_calling = d.object;
        d.object->JacPattern(r, c, nullptr);
        if (d.object->PatternStatus() < 0 || !d.object->PatternMatchesDeclaration()) {
            Blame(d.object, "", "the submitted equations do not match the declared ones");
            return false;
        }
        d.object->FitBook();
    }
    Assemble();
    CompareComponents();
    m_built = true;
    m_staleBecause.clear();
    return true;
}

void Flowsheet::GatherReadValues(const std::map<double*, int>& unknownOfCell) {
    m_read.clear();
    m_solved.clear();
    std::set<const double*> seen;
    const auto read = [&](const RK_VarParam* v) {
        if (v && seen.insert(v->RealCell()).second)
            m_read.push_back({v, unknownOfCell.count(v->RealCell()) > 0});
    };
    for (const Driven& d : m_driven) {
        const zeb::EquationBook& book = d.object->Book();
        for (const zeb::EntryRecord& e : book.entries) read(e.operand);
        for (const zeb::RowRecord& r : book.rows)
            for (const zeb::Token& t : r.tokens)
                if (t.inCondition) read(t.operand);
        for (const auto& call : book.calls)
            if (call.procedure)
                for (const RK_VarParam* input : zeb::ProcedureInputs(*call.procedure)) read(input);
    }
}

void Flowsheet::Assemble() {
    // A time derivative is an operand of its own: the rows name its variable only through it.
    std::unordered_map<const RK_Containable*, RK_Variable*>& variableOfDerivative = m_stateOf;
    variableOfDerivative.clear();
    for (const Root& r : m_roots)
        WalkAsItStands(r.object, 0, [&](RK_Containable* c, int) {
            auto* v = KindOf<RK_Variable>(c);
            if (RK_Derivative* d = v ? v->ExistingDerivative() : nullptr)
                variableOfDerivative[d] = v;
        });
    // The unknowns are cells, in the order their first free operand comes. Connected variables
    // share one cell, and a row that reads it through a variable its own object fixed (an
    // inlet's member the stream fixes when nothing matches it) still moves with the unknown.
    std::map<double*, int> unknownOfCell;
    m_unknowns.clear();
    m_unknownVariables.clear();
    m_entries.clear();
    m_givenAtStart.clear();
    for (const Driven& d : m_driven)
        for (const zeb::EntryRecord& e : d.object->Book().entries)
            if (e.operand && IsUnknown(e.operand) &&
                unknownOfCell.emplace(e.operand->RealCell(), static_cast<int>(m_unknowns.size()))
                    .second) {
                m_unknowns.push_back(e.operand->RealCell());
                m_unknownVariables.push_back(e.operand);
            }
    int row = 0;
    for (Driven& d : m_driven) {
        const zeb::EquationBook& book = d.object->Book();
        d.firstRow = row;
        d.firstEntry = static_cast<int>(m_entries.size());
        for (const zeb::EntryRecord& e : book.entries) {
            const auto cell =
                e.operand ? unknownOfCell.find(e.operand->RealCell()) : unknownOfCell.end();
            const int unknown = cell == unknownOfCell.end() ? -1 : cell->second;
            const auto state = variableOfDerivative.find(e.operand);
            m_entries.push_back({row + e.row, unknown, e.operand,
                                 state == variableOfDerivative.end() ? nullptr : state->second});
        }
        d.rows = static_cast<int>(book.rows.size());
        row += d.rows;
    }
    m_rows = row;
    GatherReadValues(unknownOfCell);
    m_evaluated.clear();
    std::copy_if(m_driven.begin(), m_driven.end(), std::back_inserter(m_evaluated),
                 [](const Driven& d) { return d.rows > 0; });
    // The groups' rows and entries lie in the order of the groups, as the host's sweeps step
    // over them.
    m_rowGroups.assign(m_rows, {});
    for (size_t owner = 0; owner < m_evaluated.size(); ++owner) {
        Driven& d = m_evaluated[owner];
        d.equilibrium = KindOf<RK_EquilibriumModel>(d.object);
        const zeb::EquationBook& book = d.object->Book();
        RowGroup g{static_cast<int>(owner), 0, d.firstRow, d.firstEntry, d.firstEntry};
        bool ordered = true;
        for (const zeb::EquationBook::Group& group : book.groups) {
            g.group = group.group;
            g.endEntry = g.firstEntry + group.entries;
            for (int r = g.firstRow; r < g.firstRow + group.rows && r < d.firstRow + d.rows; ++r) {
                m_rowGroups[r] = g;
                ordered = ordered && book.rows[r - d.firstRow].group == g.group;
            }
            g.firstRow += group.rows;
            g.firstEntry = g.endEntry;
        }
        // Rows out of the groups' order are evaluated all together (group 0).
        if (!ordered || g.firstRow != d.firstRow + d.rows)
            for (int r = d.firstRow; r < d.firstRow + d.rows; ++r)
                m_rowGroups[r] = {static_cast<int>(owner), 0, d.firstRow, d.firstEntry,
                                  d.firstEntry + static_cast<int>(book.entries.size())};
    }
}

} // namespace sim
