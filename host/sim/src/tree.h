#pragma once
// Walking a flowsheet's object tree, shared by the driver's files.
#include "zebexp/links.h"
#include "zebexp/variables.h"

#include <climits>
#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace sim {

// dynamic_cast<T*>(object), made once per dynamic type and remembered: the driver's walks ask it
// of every object of a flowsheet, and a cast between types of different libraries compares the
// types' names at each level of their bases. Whether the cast succeeds, and where it puts the
// pointer, depend on the object's dynamic type alone.
template <class T, class From> T* KindOf(From* object) {
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    if (!object) return nullptr;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const auto [at, first] = offsets.try_emplace(&typeid(*object), kNone);
    const auto* bytes = reinterpret_cast<const volatile char*>(object);
    if (first)
        if (T* cast = dynamic_cast<T*>(object))
            at->second = reinterpret_cast<const volatile char*>(cast) - bytes;
    if (at->second == kNone) return nullptr;
    return reinterpret_cast<T*>(const_cast<char*>(bytes + at->second));
}

// Visits every object below `object` in registration order, past externals (links, not members).
template <class Visit> void Walk(RK_Containable* object, int depth, Visit&& visit) {
    visit(object, depth);
    for (RK_Containable* p : std::vector<RK_Containable*>(object->Properties()))
        if (!KindOf<RK_ExternalBase>(p)) Walk(p, depth + 1, visit);
}

// A variable the solve determines: not fixed and not a time derivative.
inline bool IsUnknown(const RK_VarParam* operand) {
    const auto* variable = KindOf<const RK_Variable>(operand);
    return variable && !operand->IsDerivative() && variable->CurrSpec() != RK_FIXED;
}

} // namespace sim
