#pragma once
// RK_Global<T>: a holder's link to the simulation-wide global of type T that it registers under
// the global's name (see zebexp/globals.h for how the host binds it), and the assignment of a
// global's library default.
#include "types/variables/checked.h"
#include "zebexp/globals.h"
#include "zebexp/parameters.h"
#include "zebexp/variables.h"

#include <concepts>
#include <string>

template <class T> class RK_Global : public RK_GlobalBase {
public:
    // No holder yet: registration names it.
    RK_Global() : RK_GlobalBase(nullptr) {}
    RK_Global& operator=(const RK_Global& other) {
        RK_GlobalBase::operator=(other);
        return *this;
    }
    ~RK_Global() override = default;

    // The global itself, asked of the host at every use. A link that registration could not bind
    // (no memory for the global) is a checked failure, not a null reference: inside a pass it is
    // reported and the pass reads a stand-in of the global's type; outside one it stops.
    T& operator*() {
        if (RK_Containable* global = GlobalLink()) return *static_cast<T*>(global);
        const std::string message =
            std::string("global link '") + Name() + "' is not bound to a global of its type";
        if (!tolvane::FailureSink::Report(message)) tolvane::CheckedFailure(message);
        static constexpr char kStandIn = 0;
        return *static_cast<T*>(tolvane::FailureSink::Active()->StandIn(
            &kStandIn, [] { return static_cast<void*>(::new T(true)); },
            [](void* object) { ::delete static_cast<T*>(object); }));
    }

    // Null, with nothing constructed, when the host allocator has no memory; a constructor that
    // throws gives the storage back through the class's operator delete.
    T* NewDefaultGlobal() override { return new T(true); }
};

namespace tolvane {

// The library default of a global of type T, by the kind of value T holds.
struct SetDefault {
    const char* list; // the stored list of the set's elements; null for the empty set
};
struct VariableDefault {
    double value;
    RK_SpecType spec; // assigned to the variable's SPEC attribute right after the value
};
template <class T> struct LibraryDefaultOf;
template <std::derived_from<RK_STRINGPARAMETER> T> struct LibraryDefaultOf<T> {
    using type = const char*;
};
template <std::derived_from<RK_REALPARAMETER> T> struct LibraryDefaultOf<T> {
    using type = double;
};
template <std::derived_from<RK_INTEGERPARAMETER> T> struct LibraryDefaultOf<T> {
    using type = int;
};
template <std::derived_from<RK_LOGICALPARAMETER> T> struct LibraryDefaultOf<T> {
    using type = bool;
};
template <std::derived_from<RK_SetBase> T> struct LibraryDefaultOf<T> { using type = SetDefault; };
template <std::derived_from<RK_Variable> T> struct LibraryDefaultOf<T> {
    using type = VariableDefault;
};
template <class T> using LibraryDefault = typename LibraryDefaultOf<T>::type;

// Assigns a library default to `target` as RK_Value(value, flags, context, number), numbering on
// from `number`; answers the last number used. The host's answer is not examined: a value the
// user set outranks it.
template <class V>
int AssignGlobalDefault(RK_VarParamProp& target, const V& value, int context, int flags,
                        int number) {
    RK_Value assigned(value, static_cast<unsigned>(flags), context, ++number);
    target.Assign(&assigned);
    return number;
}
inline int AssignGlobalDefault(RK_VarParamProp& target, const SetDefault& value, int context,
                               int flags, int number) {
    const RK_StrSetValue set(value.list);
    return AssignGlobalDefault<RK_SetValue>(target, set, context, flags, number);
}
inline int AssignGlobalDefault(RK_Variable& target, const VariableDefault& value, int context,
                               int flags, int number) {
    number = AssignGlobalDefault(target, value.value, context, flags, number);
    return AssignGlobalDefault(target.SPEC(), value.spec, context, flags, number);
}

// Assigns the library default of the global that descriptor G describes through `link`.
template <class G>
int AssignLibraryDefault(RK_Global<typename G::Type>& link, int context, int flags, int number) {
    return AssignGlobalDefault(*link, G::kDefault, context, flags, number);
}

} // namespace tolvane
