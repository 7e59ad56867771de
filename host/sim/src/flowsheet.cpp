/*
 * Holds the objects of a simulation under root names and lets a user address what they contain by
 * dotted paths. Objects come in through Add, Adopt and AddGlobal, which share one name index where
 * Find starts. The setters, Connect and the component list calls resolve their paths through Find,
 * return false with the reason in m_error when refused, and call StructureChanged where the built
 * state no longer holds. A setting whose element does not exist yet is held until
 * ApplyHeldSettings finds it. PathOf goes the other way, from an object to its path.
 */
#include "sim/flowsheet.h"

#include "bounds.h"
#include "brenik/generic.h"
#include "props/component_set.h"
#include "props/pure_component.h"
#include "tree.h"
#include "zebexp/equations.h"
#include "zebexp/globals.h"
#include "zebexp/parameter_checks.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <sstream>
#include <unordered_set>

namespace sim {

namespace {

// Root names compare without regard to case.
std::string Lower(std::string name) {
    // tolower is defined only for unsigned char values and EOF, so a negative char, as in a UTF-8
    // name, must be cast first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// An empty part in the middle is kept, one after a last '.' is not: "a..b" gives a, an empty part
// and b, while "a." gives a alone. An empty path gives no parts, so callers must test for that
// before they read parts[0].
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '.');) parts.push_back(part);
    return parts;
}

// What the property package knows of a component or a polymer segment: the data the host holds
// for the models of a list, so that a user need not type them.
RK_ComponentConstants PackageConstants(const std::string& name) {
    // NaN stands for a constant the package does not know.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    if (const props::ComponentData* c = props::find_component(name))
        return {c->mw, props::standard_liquid_volume(*c)};
    // Reached only if no component has the name, so a component wins over a segment of the same
    // name. A segment brings its mw but no liquid volume.
    if (const props::SegmentData* segment = props::find_segment(name)) return {segment->mw, none};
    return {none, none};
}

// Every setter refuses a path that names no object alike.
constexpr const char* kNamesNothing = "the path names nothing";

// Why a setter refuses `path`, where `found` is what it names: nothing, or no `kind`.
std::string Unsettable(const RK_Containable* found, const char* kind) {
    return found ? std::string("it is no ") + kind : kNamesNothing;
}

} // namespace

Flowsheet::~Flowsheet() {
    // An object someone else still holds keeps its values, not cells that go with the flowsheet.
    ReturnCells();
    // The last root added goes first. Each gives up the one reference that Adopt took over from
    // its caller.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) it->object->Release();
}

// A root name must be reachable by path: Find splits paths at '.' and compares names without
// regard to case.
bool Flowsheet::RefuseRootName(const std::string& name) {
    const bool unreachable = name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                                 return c == '.' || std::isspace(static_cast<unsigned char>(c)) ||
                                        std::iscntrl(static_cast<unsigned char>(c));
                             });
    // Find runs only on a reachable name. Such a name has no '.', so this is a single lookup in
    // the index that roots and globals share: where Feed exists, feed is refused for either.
    if (unreachable)
        m_error = "\"" + name + "\" is no root name: " +
                  "a root name is non-empty and holds no '.', blank or control character";
    else if (Find(name))
        m_error = "an object named " + name + " exists already";
    // The outcome is read from m_error, so the caller must have cleared it, or an old message
    // would refuse a good name.
    return !m_error.empty();
}

bool Flowsheet::Add(const std::string& type, const std::string& name) {
    m_error.clear();
    if (!m_library) {
        m_error = "no library to create " + type + " from";
        return false;
    }
    // Tested before Create, so that a bad name leaves no new object to give back. Adopt tests
    // again, as it can be called directly.
    if (RefuseRootName(name)) return false;
    // Stands until the return, so it spans both Create and Adopt.
    const RK_GlobalRegistry::Scope globals(m_registry);
    RK_Type* object = m_library->Create(type);
    if (!object) {
        m_error = m_library->Error();
        return false;
    }
    return Adopt(object, name);
}

// Takes over the caller's reference, on success and on refusal alike. For an object already in
// m_roots the count decides: at 2 one reference is the caller's and is released, at 1 the only one
// is the flowsheet's and must stay.
bool Flowsheet::Adopt(RK_Type* object, const std::string& name) {
    m_error.clear();
    if (!object) {
        m_error = "no object to add as " + name;
        return false;
    }
    const bool known = std::any_of(m_roots.begin(), m_roots.end(),
                                   [&](const Root& r) { return r.object == object; });
    if (known) m_error = "the object is in the flowsheet already";
    // known is tested first, so that the name test cannot write its own message over the one just
    // set.
    if (known || RefuseRootName(name)) {
        // The caller's reference is given back, unless it is the one the flowsheet holds.
        if (!known || object->RefCount() > 1) object->Release();
        return false;
    }
    object->AddProperty(nullptr, name.c_str(), nullptr, 0, false);
    m_roots.push_back({name, object});
    // m_roots keeps the name as typed and the order of adding; the index needs the lower-case key
    // that Find looks up.
    m_byName[Lower(name)] = object;
    StructureChanged("object " + name + " was added");
    return true;
}

bool Flowsheet::AddGlobal(const std::string& type, const std::string& name) {
    m_error.clear();
    if (!m_library) {
        m_error = "no library to create " + type + " from";
        return false;
    }
    if (RefuseRootName(name)) return false;
    const RK_GlobalRegistry::Scope globals(m_registry);
    // A global's name must be free in the registry as well as in the flowsheet's own index.
    if (m_registry.Find(name.c_str())) {
        m_error = "a global named " + name + " exists already";
        return false;
    }
    RK_Type* object = m_library->Create(type);
    if (!object) {
        m_error = m_library->Error();
        return false;
    }
    object->AddProperty(nullptr, name.c_str(), nullptr, 0, false);
    if (m_registry.Define(name.c_str(), object) < 0) {
        m_error = "the global " + name + " could not be defined";
        return false;
    }
    // Recorded only once the registry has taken the object, so a failed Define leaves neither
    // m_globals nor the index changed.
    m_globals.push_back({name, object});
    m_byName[Lower(name)] = object;
    StructureChanged("global " + name + " was added");
    return true;
}

std::vector<Flowsheet::Root> Flowsheet::Walked() const {
    std::vector<Root> walked = m_globals;
    walked.insert(walked.end(), m_roots.begin(), m_roots.end());
    return walked;
}

// Follows the path part by part and gives null as soon as one is missing. A wrapper is passed
// through only while parts remain: "F.W.x" looks for x in the object W wraps, but "F.W" returns W
// itself, so that a setter can reach the wrapper.
RK_Containable* Flowsheet::Find(const std::string& path) const {
    auto parts = Split(path);
    if (parts.empty()) return nullptr;
    const auto root = m_byName.find(Lower(parts[0]));
    RK_Containable* found = root == m_byName.end() ? nullptr : root->second;
    for (size_t i = 1; found && i < parts.size(); ++i) {
        found = found->FindProperty(parts[i].c_str());
        // A replaceable sub-object is reached through its wrapper.
        if (auto* wrapper = dynamic_cast<RK_VirtualBase*>(found); wrapper && i + 1 < parts.size())
            found = wrapper->VirtualLink();
    }
    // A global link stands for the global it reaches, which every holder of the name shares.
    if (auto* link = dynamic_cast<RK_GlobalBase*>(found)) return link->GlobalLink();
    return found;
}

namespace {

constexpr RK_Direction kInlet = 4;
constexpr RK_Direction kOutlet = 8;

// The port type's name: its container id up to the version.
std::string PortTypeName(const RK_Type& port) {
    std::string id = port.RK_DefaultDESCRIPTION();
    // Without a tab, find gives npos and substr keeps the whole id.
    return id.substr(0, id.find('\t'));
}

} // namespace

// Every test comes before the first change to a port or to m_connections, so a refused connection
// leaves both as they were.
bool Flowsheet::Connect(const std::string& from, const std::string& to) {
    m_error.clear();
    auto* a = dynamic_cast<RK_GENERICPORT*>(Find(from));
    auto* b = dynamic_cast<RK_GENERICPORT*>(Find(to));
    const std::string both = "cannot connect " + from + " to " + to + ": ";
    if (!a || !b || a == b) {
        m_error = both + "both must be distinct ports";
        return false;
    }
    // Only an inlet as the source or an outlet as the target is refused; a port with another
    // direction passes at either end.
    if (a->Direction() == kInlet || b->Direction() == kOutlet) {
        m_error = both + (a->Direction() == kInlet ? from + " is an inlet" : to + " is an outlet") +
                  "; a connection goes from an outlet to an inlet";
        return false;
    }
    // Ports of one type, or of a type and one derived from it, have the same variables.
    if (!a->ContainerDerivesFrom(b->RK_DefaultDESCRIPTION()) &&
        !b->ContainerDerivesFrom(a->RK_DefaultDESCRIPTION())) {
        m_error =
            both + "a " + PortTypeName(*a) + " and a " + PortTypeName(*b) + " are not compatible";
        return false;
    }
    // m_ends maps a port to the index of its connection. Connections are stored as paths, and
    // after a change of structure a path may name another object, so the map is built anew when
    // the generation differs. A path that finds nothing goes in under null, which cannot match a
    // or b.
    if (m_endsGeneration != zeb::StructureGeneration()) {
        m_ends.clear();
        for (size_t k = 0; k < m_connections.size(); ++k) {
            m_ends.emplace(Find(m_connections[k].first), k);
            m_ends.emplace(Find(m_connections[k].second), k);
        }
        m_endsGeneration = zeb::StructureGeneration();
    }
    // A port carries one connection: a second at either end would make two streams one.
    std::string taken;
    // Both ends are looked up before the refusal, so that one message names each end that is
    // taken.
    for (const auto& [port, path] : {std::pair{a, from}, std::pair{b, to}})
        if (const auto it = m_ends.find(port); it != m_ends.end()) {
            const auto& [outlet, inlet] = m_connections[it->second];
            taken += (taken.empty() ? "" : "; ") + path + " is connected to " +
                     (port == a ? inlet : outlet) + " already";
        }
    if (!taken.empty()) {
        m_error = both + taken;
        return false;
    }
    a->SetConnected(true);
    b->SetConnected(true);
    m_connections.emplace_back(from, to);
    // Both ends point at the connection just added, so a further Connect in the same generation
    // finds them without a rebuild.
    m_ends.emplace(a, m_connections.size() - 1);
    m_ends.emplace(b, m_connections.size() - 1);
    StructureChanged(from + " was connected to " + to);
    return true;
}

// Tells whether the deepest object that exists on the way to path is an RK_BASE. For "F.s.x" it
// looks up F and then F.s, but not the full path, which the setters have already failed to find.
// If F.s is missing, F decides. A path of one part gives false, so a setting never waits for a
// missing root.
bool Flowsheet::ElementMayAppear(const std::string& path) const {
    const auto parts = Split(path);
    std::string prefix = parts.empty() ? std::string() : parts[0];
    const RK_Containable* deepest = nullptr;
    for (size_t i = 1; i < parts.size(); ++i) {
        const RK_Containable* found = Find(prefix);
        if (!found) break;
        deepest = found;
        prefix += "." + parts[i];
    }
    return dynamic_cast<const RK_BASE*>(deepest) != nullptr;
}

// Reports success although nothing has been tried: a wrong kind of target or a refused value shows
// only when ApplyHeldSettings runs the setting.
bool Flowsheet::Hold(const std::string& path, std::function<bool()> apply) {
    m_held.emplace_back(path, std::move(apply));
    StructureChanged(path + " was set before its element exists");
    return true;
}

// Goes once through the held settings in the order they were made and runs those whose path is now
// found. One of them may bring about an element that an earlier, skipped setting waits for;
// applied tells the caller that something was set, so that it can look again.
bool Flowsheet::ApplyHeldSettings(bool& applied) {
    applied = false;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (!Find(it->first)) {
            ++it;
            continue;
        }
        // Taken out before it runs, so a refused setting is not tried again, while those after it
        // stay held. Its path has just been found, so the setter does not call Hold, and the
        // iterator stays valid.
        const std::function<bool()> apply = std::move(it->second);
        it = m_held.erase(it);
        if (!apply()) return false;
        applied = true;
    }
    return true;
}

bool Flowsheet::SetValue(const std::string& path, double value) {
    m_error.clear();
    // The closure outlives this call, so it must hold copies of path and value, not references.
    if (!Find(path) && ElementMayAppear(path))
        return Hold(path, [this, path, value] { return SetValue(path, value); });
    RK_Containable* found = Find(path);
    auto* target = dynamic_cast<RK_VarParam*>(found);
    RK_Value v(value, RK_Value::kUserFlag);
    const std::string setting = "cannot set " + path + " to " + Number(value) + ": ";
    if (!target)
        m_error = setting + Unsettable(found, "variable or parameter");
    else if (target->ValueKind() == RK_VarParamProp::Kind::Text)
        m_error = "cannot set " + path + " to a number: it holds a text";
    else if (target->Assign(&v) <= 0) {
        // Only a numeric parameter can say why it refused; a variable, or an empty answer, gets
        // the general wording.
        const auto* parameter = dynamic_cast<const RK_NumericParameter*>(target);
        const std::string why = parameter ? zeb::Refusal(*parameter, value) : "";
        m_error = setting + (why.empty() ? "the value is refused" : why);
    }
    if (!m_error.empty()) return false;
    // Reached only after the target took the value, so no refused setting is kept. SetText uses
    // the same kind, while SPECs and sets have their own, which tells a variable's value from its
    // SPEC.
    Keep(path, kKeptValue, [this, path, value] { return SetValue(path, value); });
    // A parameter may decide the structure; a variable's value does not.
    if (!dynamic_cast<RK_Variable*>(target)) StructureChanged("parameter " + path + " was set");
    return true;
}

bool Flowsheet::SetSpec(const std::string& path, int spec) {
    m_error.clear();
    if (!Find(path) && ElementMayAppear(path))
        return Hold(path, [this, path, spec] { return SetSpec(path, spec); });
    RK_Containable* found = Find(path);
    auto* target = dynamic_cast<RK_Variable*>(found);
    RK_Value v(static_cast<RK_SpecType>(spec), RK_Value::kUserFlag);
    if (!target || target->SPEC().Assign(&v) <= 0) {
        m_error = "cannot set SPEC of " + path + " to " + std::to_string(spec) + ": " +
                  (target ? "the variable refuses that SPEC" : Unsettable(found, "variable"));
        return false;
    }
    Keep(path, kKeptSpec, [this, path, spec] { return SetSpec(path, spec); });
    // Unlike a value, a SPEC counts as a change of structure even on a variable, because it
    // decides whether the variable is solved for.
    StructureChanged("whether " + path + " is fixed or free was changed");
    return true;
}

bool Flowsheet::SetText(const std::string& path, const std::string& text) {
    m_error.clear();
    if (!Find(path) && ElementMayAppear(path))
        return Hold(path, [this, path, text] { return SetText(path, text); });
    RK_Containable* found = Find(path);
    auto* target = dynamic_cast<RK_VarParam*>(found);
    // Dropping the target while found stays set gives a number's path the answer "it is no text
    // parameter", not that the path names nothing.
    if (target && target->ValueKind() != RK_VarParamProp::Kind::Text) target = nullptr;
    RK_Value v(text.c_str(), RK_Value::kUserFlag);
    if (!target || target->Assign(&v) <= 0) {
        m_error = "cannot set " + path + " to \"" + text +
                  "\": " + (target ? "the text is refused" : Unsettable(found, "text parameter"));
        return false;
    }
    Keep(path, kKeptValue, [this, path, text] { return SetText(path, text); });
    StructureChanged("parameter " + path + " was set");
    return true;
}

bool Flowsheet::SetSet(const std::string& path, const TXValue& value) {
    m_error.clear();
    if (!Find(path) && ElementMayAppear(path))
        return Hold(path, [this, path, value] { return SetSet(path, value); });
    RK_Containable* found = Find(path);
    auto* target = dynamic_cast<RK_SetBase*>(found);
    RK_Value v(value, RK_Value::kUserFlag);
    if (!target || target->Assign(&v) <= 0) {
        m_error = "cannot set " + path + " to the set given: " +
                  (target ? "the set is refused" : Unsettable(found, "set"));
        return false;
    }
    Keep(path, kKeptSet, [this, path, value] { return SetSet(path, value); });
    StructureChanged("set " + path + " was set");
    return true;
}

void Flowsheet::ListDeleter::operator()(RK_COMPONENTLISTNAME* list) const {
    delete list;
}

// Gives an object its component list, or refills the one an earlier call made. The names are
// tested for duplicates before anything changes, so a refusal leaves the old list in place.
bool Flowsheet::SetComponents(const std::string& path, const std::vector<std::string>& names) {
    m_error.clear();
    RK_Containable* object = Find(path);
    if (!object) {
        m_error = "cannot attach components to " + path + ": " + kNamesNothing;
        return false;
    }
    // Component names are case-insensitive: two that differ only by case are one component.
    std::unordered_map<std::string, const std::string*> seen;
    for (const std::string& name : names)
        if (const auto [it, added] = seen.emplace(Lower(name), &name); !added) {
            m_error = "cannot attach components to " + path + ": " + *it->second + " and " + name +
                      " name the same component";
            return false;
        }
    // Matched by object and not by path, so two spellings of one path lead to the same list.
    auto own = std::find_if(m_lists.begin(), m_lists.end(),
                            [&](const auto& entry) { return entry.first == object; });
    if (own == m_lists.end()) {
        OwnedList list(new RK_COMPONENTLISTNAME(path.c_str()));
        if (!list) {
            m_error = "cannot attach components to " + path + ": no memory for the list";
            return false;
        }
        m_lists.emplace_back(object, std::move(list));
        own = std::prev(m_lists.end());
        // Attached once, when the list is made. The object receives a plain pointer and m_lists
        // remains the owner, so the entry must last as long as the object may use the list.
        object->SetComponentList(own->second.get());
    }
    // The names go in first, since the constants are then set name by name, at each call for the
    // whole list.
    own->second->SetComponents(names);
    for (const std::string& name : names)
        own->second->SetConstants(name.c_str(), PackageConstants(name));
    StructureChanged("the components of " + path + " changed");
    return true;
}

bool Flowsheet::SetListOption(const std::string& path, const std::string& option,
                              const TXValue& value) {
    m_error.clear();
    const RK_Containable* object = Find(path);
    // Only a list that SetComponents made for this very object counts; one attached to an owner
    // further up is not looked for. The test of object keeps a path that names nothing from
    // matching.
    auto own = std::find_if(m_lists.begin(), m_lists.end(),
                            [&](const auto& entry) { return object && entry.first == object; });
    if (own == m_lists.end()) {
        m_error = "cannot set the list option " + option + " of " + path + ": " +
                  (object ? "no component list attached to it" : kNamesNothing);
        return false;
    }
    own->second->Options().Set(option.c_str(), value);
    StructureChanged("the list option " + option + " of " + path + " changed");
    return true;
}

// The reason is stored only while the build is still good, so the first change after a build is
// the one remembered: a SPEC changed and then a text set leaves the SPEC as the reason.
void Flowsheet::StructureChanged(const std::string& what) {
    if (m_built) m_staleBecause = what;
    m_built = false;
}

std::vector<RK_ModelType*> Flowsheet::Containers() const {
    std::vector<RK_ModelType*> out;
    for (const Root& r : Walked())
        WalkAsItStands(r.object, 0, [&](RK_Containable* c, int) {
            if (auto* m = KindOf<RK_ModelType>(c)) out.push_back(m);
        });
    return out;
}

// Gives the path that Find would follow to the object, or an empty string for null. An object
// without an owner may be a derivative listed in m_stateOf, and is then described through its
// state's path.
std::string Flowsheet::PathOf(const RK_Containable* object) const {
    if (object && !object->Owner())
        if (const auto state = m_stateOf.find(object); state != m_stateOf.end())
            return "the time derivative of " + PathOf(state->second);
    std::string path;
    // Climbs the owners and puts each name in front. With x in an object that W wraps, and W in F,
    // the wrapped object is skipped and the result is "F.W.x".
    for (const RK_Containable* c = object; c; c = c->Owner()) {
        // A replaceable sub-object carries its wrapper's name: name it once.
        if (c->Owner() && KindOf<const RK_VirtualBase>(c->Owner())) continue;
        path = path.empty() ? c->Name() : std::string(c->Name()) + "." + path;
    }
    return path;
}

std::vector<VariableReport> Flowsheet::Variables() const {
    std::vector<VariableReport> out;
    // A set of cell addresses, so that each variable is tested without a search through
    // m_unknowns.
    const std::unordered_set<const double*> unknowns(m_unknowns.begin(), m_unknowns.end());
    for (const Root& r : m_roots)
        WalkAsItStands(r.object, 0, [&](RK_Containable* c, int) {
            if (auto* v = KindOf<RK_REALVARIABLE>(c)) {
                // A fixed variable's value counts at once. A free one counts only while the build
                // is good and its cell is among the unknowns, because after a change of structure
                // m_unknowns may no longer match the objects.
                const bool computed =
                    v->CurrSpec() == RK_FIXED || (m_built && unknowns.count(v->RealCell()) > 0);
                out.push_back({PathOf(v), v->fv(),
                               v->AttributeText(RK_REALVARIABLE::kBaseUnit).c_str(), v->CurrSpec(),
                               computed});
            }
        });
    return out;
}

} // namespace sim
