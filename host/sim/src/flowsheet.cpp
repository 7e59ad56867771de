#include "sim/flowsheet.h"

#include "brenik/generic.h"
#include "zebexp/links.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

namespace sim {
namespace {

// Contexts of assignments: a root assigns with the largest, each level of containment below it
// with less, and every class level of one object takes one less than the level above it; see
// the precedence rule of RK_VarParamProp::Assign.
constexpr int kRootContext = 1000000;
constexpr int kContextPerDepth = 1000;
constexpr int kMaxAssignmentPasses = 20;

bool IsUnknown(const RK_VarParam* operand) {
    const auto* variable = dynamic_cast<const RK_Variable*>(operand);
    return variable && !operand->IsDerivative() && variable->CurrSpec() != RK_FIXED;
}

// Visits every object below `object` in registration order, past externals (links, not members).
template <class Visit> void Walk(RK_Containable* object, int depth, Visit&& visit) {
    visit(object, depth);
    for (RK_Containable* p : std::vector<RK_Containable*>(object->Properties()))
        if (!dynamic_cast<RK_ExternalBase*>(p)) Walk(p, depth + 1, visit);
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '.');) parts.push_back(part);
    return parts;
}

} // namespace

Flowsheet::~Flowsheet() {
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) it->object->Release();
}

bool Flowsheet::Add(const std::string& type, const std::string& name) {
    if (!m_library) {
        m_error = "no library to create " + type + " from";
        return false;
    }
    RK_Type* object = m_library->Create(type);
    if (!object) {
        m_error = m_library->Error();
        return false;
    }
    return Adopt(object, name);
}

bool Flowsheet::Adopt(RK_Type* object, const std::string& name) {
    if (!object || Find(name)) {
        m_error = object ? "an object named " + name + " exists already" : "no object to add";
        if (object) object->Release();
        return false;
    }
    object->AddProperty(nullptr, name.c_str(), nullptr, 0, false);
    m_roots.push_back({name, object});
    return true;
}

RK_Containable* Flowsheet::Find(const std::string& path) const {
    auto parts = Split(path);
    if (parts.empty()) return nullptr;
    RK_Containable* found = nullptr;
    for (const Root& r : m_roots)
        if (ZebCompareCI(r.name.c_str(), parts[0].c_str()) == 0) found = r.object;
    for (size_t i = 1; found && i < parts.size(); ++i) {
        found = found->FindProperty(parts[i].c_str());
        // A replaceable sub-object is reached through its wrapper.
        if (auto* wrapper = dynamic_cast<RK_VirtualBase*>(found); wrapper && i + 1 < parts.size())
            found = wrapper->VirtualLink();
    }
    return found;
}

bool Flowsheet::Connect(const std::string& from, const std::string& to) {
    auto* a = dynamic_cast<RK_GENERICPORT*>(Find(from));
    auto* b = dynamic_cast<RK_GENERICPORT*>(Find(to));
    if (!a || !b || a == b) {
        m_error = "cannot connect " + from + " to " + to + ": both must be distinct ports";
        return false;
    }
    a->SetConnected(true);
    b->SetConnected(true);
    m_connections.emplace_back(from, to);
    return true;
}

bool Flowsheet::SetValue(const std::string& path, double value) {
    auto* target = dynamic_cast<RK_VarParamProp*>(Find(path));
    RK_Value v(value, RK_Value::kUserFlag);
    if (!target || target->Assign(&v) <= 0) {
        m_error = "cannot set " + path;
        return false;
    }
    return true;
}

bool Flowsheet::SetSpec(const std::string& path, int spec) {
    auto* target = dynamic_cast<RK_Variable*>(Find(path));
    RK_Value v(static_cast<RK_SpecType>(spec), RK_Value::kUserFlag);
    if (!target || target->SPEC().Assign(&v) <= 0) {
        m_error = "cannot set SPEC of " + path;
        return false;
    }
    return true;
}

bool Flowsheet::SetText(const std::string& path, const std::string& text) {
    auto* target = dynamic_cast<RK_VarParamProp*>(Find(path));
    RK_Value v(text.c_str(), RK_Value::kUserFlag);
    if (!target || target->Assign(&v) <= 0) {
        m_error = "cannot set " + path + " to \"" + text + "\"";
        return false;
    }
    return true;
}

void Flowsheet::ListDeleter::operator()(RK_COMPONENTLISTNAME* list) const {
    delete list;
}

bool Flowsheet::SetComponents(const std::string& path, const std::vector<std::string>& names) {
    RK_Containable* object = Find(path);
    if (!object) {
        m_error = "cannot attach components to " + path + ": no such object";
        return false;
    }
    auto own = std::find_if(m_lists.begin(), m_lists.end(),
                            [&](const auto& entry) { return entry.first == object; });
    if (own == m_lists.end()) {
        m_lists.emplace_back(object, OwnedList(new RK_COMPONENTLISTNAME(path.c_str())));
        own = std::prev(m_lists.end());
        object->SetComponentList(own->second.get());
    }
    own->second->SetComponents(names);
    return true;
}

std::vector<RK_ModelType*> Flowsheet::Containers() const {
    std::vector<RK_ModelType*> out;
    for (const Root& r : m_roots)
        Walk(r.object, 0, [&](RK_Containable* c, int) {
            if (auto* m = dynamic_cast<RK_ModelType*>(c)) out.push_back(m);
        });
    return out;
}

std::string Flowsheet::PathOf(const RK_Containable* object) const {
    std::string path;
    for (const RK_Containable* c = object; c; c = c->Owner()) {
        // A replaceable sub-object carries its wrapper's name: name it once.
        if (c->Owner() && dynamic_cast<const RK_VirtualBase*>(c->Owner())) continue;
        path = path.empty() ? c->Name() : std::string(c->Name()) + "." + path;
    }
    return path;
}

void Flowsheet::ShareConnections() {
    for (const auto& [from, to] : m_connections) {
        RK_Containable* a = Find(from);
        RK_Containable* b = Find(to);
        // Members match by name, array elements by index, at every level of the port.
        std::vector<std::pair<RK_Containable*, RK_Containable*>> pending{{a, b}};
        while (!pending.empty()) {
            auto [p, q] = pending.back();
            pending.pop_back();
            for (RK_Containable* member : p->Properties()) {
                RK_Containable* twin = q->FindProperty(member->Name());
                if (!twin) continue;
                auto* x = dynamic_cast<RK_REALVARIABLE*>(member);
                auto* y = dynamic_cast<RK_REALVARIABLE*>(twin);
                if (x && y)
                    y->ShareRealCell(x->RealCell());
                else
                    pending.emplace_back(member, twin);
            }
        }
    }
}

bool Flowsheet::Build() {
    m_error.clear();
    for (RK_ModelType* c : Containers()) c->SetDims();

    // Assignments decide which arrays have elements; repeat until no element appears or goes.
    long generation = -1;
    for (int pass = 0; generation != zeb::StructureGeneration(); ++pass) {
        if (pass == kMaxAssignmentPasses) {
            m_error = "the assignments do not settle the structure";
            return false;
        }
        generation = zeb::StructureGeneration();
        for (const Root& r : m_roots) {
            bool failed = false;
            Walk(r.object, 0, [&](RK_Containable* c, int depth) {
                auto* m = dynamic_cast<RK_ModelType*>(c);
                if (!m || failed) return;
                m->SetDims();
                long status = m->ExecuteAssignments(kRootContext - kContextPerDepth * depth, 0);
                if (status < 0) {
                    m_error = PathOf(m) + ": assignments returned " + std::to_string(status);
                    failed = true;
                }
            });
            if (failed) return false;
        }
    }
    ShareConnections();

    RK_ModelType::m_stLastGroup = 0;
    m_driven.clear();
    for (RK_ModelType* c : Containers()) {
        int n = c->SetUpEquations();
        if (n < 0) {
            m_error = PathOf(c) + ": SetUpEquations returned " + std::to_string(n);
            return false;
        }
        m_driven.push_back({c, 0, 0});
    }
    for (Driven& d : m_driven) {
        std::vector<int> rows(d.object->Book().declaredEntries + 1);
        std::vector<int> cols(rows.size());
        int* r = rows.data();
        int* c = cols.data();
        d.object->JacPattern(r, c, nullptr);
        if (d.object->PatternStatus() < 0 || !d.object->PatternMatchesDeclaration()) {
            m_error = PathOf(d.object) + ": the submitted equations do not match the declared ones";
            return false;
        }
    }
    return Assemble();
}

bool Flowsheet::Assemble() {
    std::map<double*, int> unknownOfCell;
    m_unknowns.clear();
    m_unknownVariables.clear();
    m_entries.clear();
    int row = 0;
    for (Driven& d : m_driven) {
        const zeb::EquationBook& book = d.object->Book();
        d.firstRow = row;
        d.firstEntry = static_cast<int>(m_entries.size());
        for (const zeb::EntryRecord& e : book.entries) {
            int unknown = -1;
            if (e.operand && IsUnknown(e.operand)) {
                auto [it, inserted] = unknownOfCell.emplace(e.operand->RealCell(),
                                                            static_cast<int>(m_unknowns.size()));
                if (inserted) {
                    m_unknowns.push_back(e.operand->RealCell());
                    m_unknownVariables.push_back(e.operand);
                }
                unknown = it->second;
            }
            m_entries.push_back({row + e.row, unknown});
        }
        row += static_cast<int>(book.rows.size());
    }
    m_rows = row;
    return true;
}

void Flowsheet::Scatter(const double* x) const {
    for (size_t i = 0; i < m_unknowns.size(); ++i) *m_unknowns[i] = x[i];
}

SolveReport Flowsheet::Solve(const SolveOptions& options) {
    SolveReport report;
    SparseSystem system;
    system.rows = m_rows;
    system.unknowns = Unknowns();
    std::vector<int> used; // global entry index of each system entry
    for (size_t e = 0; e < m_entries.size(); ++e)
        if (m_entries[e].unknown >= 0) {
            used.push_back(static_cast<int>(e));
            system.entryRow.push_back(m_entries[e].row);
            system.entryUnknown.push_back(m_entries[e].unknown);
        }

    if (system.rows != system.unknowns || !CheckStructure(system).Sound()) {
        StructuralCheck check = CheckStructure(system);
        std::ostringstream msg;
        msg << (system.rows != system.unknowns ? "the system is not square: "
                                               : "the system is singular: ")
            << system.rows << " equations, " << system.unknowns << " unknowns";
        for (int r : check.unmatchedRows) {
            for (const Driven& d : m_driven)
                if (r >= d.firstRow &&
                    r < d.firstRow + static_cast<int>(d.object->Book().rows.size()))
                    msg << "; over-specified: " << PathOf(d.object) << " equation "
                        << d.object->Book().rows[r - d.firstRow].name;
        }
        for (int u : check.unmatchedUnknowns)
            msg << "; under-specified: " << PathOf(m_unknownVariables[u]);
        report.status = -1;
        report.message = msg.str();
        m_error = report.message;
        return report;
    }

    std::vector<double> all(m_entries.size());
    auto failure = [&](const Driven& d, int status, const char* what) {
        m_error = PathOf(d.object) + ": " + what + " returned " + std::to_string(status);
        return status;
    };
    system.residuals = [&](const double* x, double* r) {
        Scatter(x);
        for (const Driven& d : m_driven) {
            const int rows = static_cast<int>(d.object->Book().rows.size());
            int end = d.object->Residuals(r, 0, d.firstRow);
            if (end < 0) return failure(d, end, "Residuals");
            if (end != d.firstRow + rows) {
                m_error = PathOf(d.object) + ": Residuals did not end after its " +
                          std::to_string(rows) + " rows";
                return -1;
            }
        }
        return 0;
    };
    system.jacobian = [&](const double* x, double* values) {
        Scatter(x);
        std::fill(all.begin(), all.end(), 0.0);
        for (const Driven& d : m_driven) {
            int end = d.object->Jacobian(all.data(), 0, d.firstEntry);
            if (end < 0) return failure(d, end, "Jacobian");
        }
        for (size_t k = 0; k < used.size(); ++k) values[k] = all[used[k]];
        return 0;
    };

    std::vector<double> x(m_unknowns.size());
    for (size_t i = 0; i < x.size(); ++i) x[i] = *m_unknowns[i];
    report = sim::Solve(system, x, options);
    Scatter(x.data());
    if (!report.converged && report.status < 0 && !m_error.empty()) report.message = m_error;
    return report;
}

std::vector<VariableReport> Flowsheet::Variables() const {
    std::vector<VariableReport> out;
    for (const Root& r : m_roots)
        Walk(r.object, 0, [&](RK_Containable* c, int) {
            if (auto* v = dynamic_cast<RK_REALVARIABLE*>(c))
                out.push_back({PathOf(v), v->fv(), v->BASEUOMNAME().String(), v->CurrSpec()});
        });
    return out;
}

} // namespace sim
