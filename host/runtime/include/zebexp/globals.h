#pragma once
// Global links and the simulation-wide globals they reach.
//
// A global is one object per name for the whole simulation, owned by the registry of globals;
// every holder that registers a link of that name reaches the same object, so a value assigned
// through one link is read through all of them.
//
// How a global comes into being: the first link registered under a name creates it through the
// link's own NewDefaultGlobal(), so the object has exactly the link's type and starts with that
// type's defaults (the holders' assignments then give it the library's default). The host may
// instead define a global itself before any link names it (RK_GlobalRegistry::Define). Every
// later link of the name shares the object; it lives as long as its registry.
//
// A link is bound only to a global of exactly its own type. Registration is refused when the
// name cannot be bound (an empty name, or no memory to create or check the global) or when the
// global of that name has another type: AddProperty then answers null, the link stays unbound
// (GlobalLink() answers null) and BindStatus() tells why. The global itself is left untouched.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/type.h"

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

class RK_GlobalBase : public RK_Containable {
public:
    // BindStatus() values.
    static constexpr int kBound = 1;
    static constexpr int kUnregistered = 0;
    static constexpr int kNoGlobal = -1;
    static constexpr int kWrongType = -2;

    // A link knows its holder only from registration (AddProperty), so the stand-in keeps nothing
    // of `holder` here; it records the call, which the library makes with null.
    explicit RK_GlobalBase(RK_Containable* holder);
    RK_GlobalBase(const RK_GlobalBase&) = delete;
    // A binding belongs to the link's place in its holder, not to its value: assignment keeps it.
    RK_GlobalBase& operator=(const RK_GlobalBase&) { return *this; }
    ~RK_GlobalBase() override = default;

    // Registers the link as property `name` of `owner` and binds it to the global of that name in
    // the current registry. Answers the link, or null when it could not be bound.
    RK_GlobalBase* AddProperty(RK_Containable* owner, const char* name, const char* description,
                               RK_Direction direction, bool flag);
    // The global the link is bound to, or null.
    RK_Containable* GlobalLink();
    int BindStatus() const { return m_status; }

    // A new object of the link's type, constructed with initialisation on and owned by the
    // caller; null when the host allocator has no memory.
    virtual RK_Containable* NewDefaultGlobal() = 0;

private:
    void Bind();

    RK_Containable* m_global = nullptr;
    int m_status = kUnregistered;
};

// The simulation-wide globals by name. A registry becomes the current one when it is created and
// stays current until it is destroyed, when the one current before it takes over again: the
// driver holds one per simulation and a test one per case. Without any, links bind in the
// process's own registry.
class RK_GlobalRegistry {
public:
    RK_GlobalRegistry();
    // A simulation's own registry, current only while a Scope of it lives (a flowsheet's globals,
    // current during its calls). While it is current, a name it does not hold is looked up in the
    // registry current before, unless that is the process's own: what a caller defined for its
    // simulation is seen, and nothing the registry defines reaches another simulation.
    struct Scoped {};
    explicit RK_GlobalRegistry(Scoped);
    class Scope {
    public:
        explicit Scope(RK_GlobalRegistry& registry);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RK_GlobalRegistry& m_registry;
        RK_GlobalRegistry* m_outer;
        bool m_entered;
    };
    RK_GlobalRegistry(const RK_GlobalRegistry&) = delete;
    RK_GlobalRegistry& operator=(const RK_GlobalRegistry&) = delete;
    // Deletes the registry's globals: no link bound in it may be used afterwards.
    ~RK_GlobalRegistry();

    static RK_GlobalRegistry& Current();

    // Adds `global` under `name` and takes it over; a global without a name takes that one.
    // Negative, and the object deleted, when the object is null or the name empty or taken.
    int Define(const char* name, RK_Containable* global);
    // The global of that name (compared without regard to case), or null.
    RK_Containable* Find(const char* name) const;
    // The names of the globals, in ascending order compared without regard to case.
    std::vector<std::string> Names() const;

    // The global of that name if a link of type `link` was bound to it before (so that it has
    // the type that link type makes), else null; and noting that one was.
    RK_Containable* BoundBy(const char* name, const std::type_info& link) const;
    void NoteBoundBy(const char* name, const std::type_info& link);

private:
    struct ProcessWide {};
    explicit RK_GlobalRegistry(ProcessWide);

    struct LessCI {
        using is_transparent = void;
        bool operator()(const std::string& a, const std::string& b) const;
        bool operator()(const std::string& a, const char* b) const;
        bool operator()(const char* a, const std::string& b) const;
    };
    struct Global {
        RK_Containable* object;
        // The names of the link types bound to it: a link of one of them is bound without
        // making an object of its type to compare.
        std::vector<std::string> linkTypes;
    };
    // The global of that name, here or (in a simulation's own registry) in the registry before.
    const Global* Entry(const char* name) const;
    std::map<std::string, Global, LessCI> m_globals;
    RK_GlobalRegistry* m_previous = nullptr;
    bool m_scoped = false;
};

#pragma GCC visibility pop
