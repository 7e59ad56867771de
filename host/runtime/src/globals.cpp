#include "zebexp/globals.h"

#include "zebexp/recorder.h"

#include <memory>
#include <typeinfo>

namespace {
RK_GlobalRegistry* g_current = nullptr;
}

RK_GlobalBase::RK_GlobalBase(RK_Containable* holder) {
    if (zeb::IsRecording())
        zeb::Record("RK_GlobalBase", this, holder, {holder ? zeb::PathOf(holder) : "null"});
}

RK_GlobalBase* RK_GlobalBase::AddProperty(RK_Containable* owner, const char* name,
                                          const char* description, RK_Direction direction, bool) {
    Register(owner, name, description, direction);
    Bind();
    return m_global ? this : nullptr;
}

void RK_GlobalBase::Bind() {
    m_global = nullptr;
    RK_GlobalRegistry& registry = RK_GlobalRegistry::Current();
    const char* name = Name();
    // The link's type is learnt from an object of it: the global itself when the name is new, a
    // probe compared with the global (and freed) otherwise, unless a link of this very type was
    // bound to the global before.
    if (RK_Containable* known = *name ? registry.BoundBy(name, typeid(*this)) : nullptr) {
        m_global = known;
        m_status = kBound;
        return;
    }
    std::unique_ptr<RK_Containable> object(*name ? NewDefaultGlobal() : nullptr);
    RK_Containable* global = registry.Find(name);
    if (!object) {
        m_status = kNoGlobal;
    } else if (global) {
        const RK_Containable& probe = *object;
        m_status = typeid(probe) == typeid(*global) ? kBound : kWrongType;
    } else {
        global = object.get();
        m_status = registry.Define(name, object.release()) == 0 ? kBound : kNoGlobal;
    }
    m_global = m_status == kBound ? global : nullptr;
    if (m_status == kBound) registry.NoteBoundBy(name, typeid(*this));
}

RK_Containable* RK_GlobalBase::GlobalLink() {
    // A link left unbound for want of memory binds at its next use, once memory is back; a link
    // of the wrong type stays unbound.
    if (m_status == kNoGlobal && *Name()) Bind();
    return m_global;
}

RK_GlobalRegistry::RK_GlobalRegistry() : m_previous(g_current) {
    g_current = this;
}

RK_GlobalRegistry::RK_GlobalRegistry(ProcessWide) {}

RK_GlobalRegistry::RK_GlobalRegistry(Scoped) : m_scoped(true) {}

RK_GlobalRegistry::Scope::Scope(RK_GlobalRegistry& registry)
    : m_registry(registry), m_outer(g_current), m_entered(g_current != &registry) {
    if (!m_entered) return;
    registry.m_previous = g_current;
    g_current = &registry;
}

RK_GlobalRegistry::Scope::~Scope() {
    if (!m_entered) return;
    g_current = m_outer;
    m_registry.m_previous = nullptr;
}

RK_GlobalRegistry::~RK_GlobalRegistry() {
    if (g_current == this) {
        g_current = m_previous;
    } else {
        for (RK_GlobalRegistry* r = g_current; r; r = r->m_previous)
            if (r->m_previous == this) r->m_previous = m_previous;
    }
    for (auto& [name, global] : m_globals) delete global.object;
}

RK_GlobalRegistry& RK_GlobalRegistry::Current() {
    static RK_GlobalRegistry process{ProcessWide{}};
    return g_current ? *g_current : process;
}

int RK_GlobalRegistry::Define(const char* name, RK_Containable* global) {
    std::unique_ptr<RK_Containable> owned(global);
    if (!owned || !name || !*name) return -1;
    if (!m_globals.try_emplace(name, Global{owned.get(), {}}).second) return -1;
    // A global a link created bears the name it is known by, so that whatever names a value
    // (a refusal listing the operands of a row) names the global too.
    if (!*owned->Name()) owned->Register(nullptr, name, nullptr, 0);
    owned.release();
    return 0;
}

const RK_GlobalRegistry::Global* RK_GlobalRegistry::Entry(const char* name) const {
    if (!name) return nullptr;
    auto it = m_globals.find(name);
    if (it != m_globals.end()) return &it->second;
    return m_scoped && m_previous ? m_previous->Entry(name) : nullptr;
}

RK_Containable* RK_GlobalRegistry::Find(const char* name) const {
    const Global* global = Entry(name);
    return global ? global->object : nullptr;
}

// Types compare as type_info compares them across libraries, by their names, but for types local
// to one library (a name starting with '*'), which are never taken as known.
RK_Containable* RK_GlobalRegistry::BoundBy(const char* name, const std::type_info& link) const {
    const Global* global = Entry(name);
    if (!global || *link.name() == '*') return nullptr;
    for (const std::string& type : global->linkTypes)
        if (type == link.name()) return global->object;
    return nullptr;
}

void RK_GlobalRegistry::NoteBoundBy(const char* name, const std::type_info& link) {
    auto* global = const_cast<Global*>(Entry(name));
    if (global && *link.name() != '*' && !BoundBy(name, link))
        global->linkTypes.push_back(link.name());
}

std::vector<std::string> RK_GlobalRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : m_globals) names.push_back(entry.first);
    return names;
}

bool RK_GlobalRegistry::LessCI::operator()(const std::string& a, const std::string& b) const {
    return ZebCompareCI(a.c_str(), b.c_str()) < 0;
}
bool RK_GlobalRegistry::LessCI::operator()(const std::string& a, const char* b) const {
    return ZebCompareCI(a.c_str(), b) < 0;
}
bool RK_GlobalRegistry::LessCI::operator()(const char* a, const std::string& b) const {
    return ZebCompareCI(a, b.c_str()) < 0;
}
