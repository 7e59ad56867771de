#pragma once
// Walking a flowsheet's object tree, shared by the driver's files.
#include "zebexp/links.h"
#include "zebexp/variables.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace sim {

// dynamic_cast<T*>(object), made once per dynamic type and remembered: the driver's walks ask it
// of every object of a flowsheet, and a cast between types of different libraries compares the
// types' names at each level of their bases. Whether the cast succeeds, and where it puts the
// pointer, depend on the object's dynamic type alone.
// The last few types met are answered from a small table in front of the map: a walk meets the
// same few types over and over.
template <class T, class From> T* KindOf(From* object) {
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    if (!object) return nullptr;
    struct Recent {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    thread_local Recent recent[64];
    const std::type_info* type = &typeid(*object);
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 64];
    if (slot.type != type) {
        const auto [at, first] = offsets.try_emplace(type, kNone);
        if (first)
            if (T* cast = dynamic_cast<T*>(object))
                at->second = reinterpret_cast<const volatile char*>(cast) -
                             reinterpret_cast<const volatile char*>(object);
        slot = {type, at->second};
    }
    if (slot.offset == kNone) return nullptr;
    const auto* bytes = reinterpret_cast<const volatile char*>(object);
    return reinterpret_cast<T*>(const_cast<char*>(bytes + slot.offset));
}

// Visits every object below `object` in registration order, past externals (links, not members);
// each object's properties read from a copy where `kCopied`, in place otherwise.
template <bool kCopied, class Visit>
void WalkFrom(RK_Containable* object, int depth, Visit& visit) {
    visit(object, depth);
    using Properties = std::conditional_t<kCopied, std::vector<RK_Containable*>,
                                          const std::vector<RK_Containable*>&>;
    const Properties properties = object->Properties();
    for (RK_Containable* p : properties)
        if (!p->IsExternalLink()) WalkFrom<kCopied>(p, depth + 1, visit);
}

// A walk whose visits may add or remove an object's properties (assignments create array
// elements and settle them away, a replaceable sub-model's default is made).
template <class Visit> void Walk(RK_Containable* object, int depth, Visit&& visit) {
    WalkFrom<true>(object, depth, visit);
}

// A walk whose visits leave every object's properties as they stand: they are not copied.
template <class Visit> void WalkAsItStands(RK_Containable* object, int depth, Visit&& visit) {
    WalkFrom<false>(object, depth, visit);
}

// A variable the solve determines: not fixed and not a time derivative.
inline bool IsUnknown(const RK_VarParam* operand) {
    const auto* variable = KindOf<const RK_Variable>(operand);
    return variable && !operand->IsDerivative() && variable->CurrSpec() != RK_FIXED;
}

} // namespace sim
