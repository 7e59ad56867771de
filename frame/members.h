#pragma once
// Registration of a type's members as properties of the container, in declaration order, from
// the type's `Members` hook. Each member is named once, by the registration macros, which take
// the property name from the member's own name:
//
//   TOLVANE_ADD(W, "Power");                                    // "W", described
//   TOLVANE_ADD(RK_PVAP_SET1);                                  // an internal index set
//   TOLVANE_PORT(IN_WS, "Input, (Optional)", tolvane::kInlet, tolvane::kWorkHeatPorts);
//
// Both use the hook's parameter `m`. A member whose property name cannot be its C++ name (one
// from a table) registers through `m.add(member, name, ...)`.
#include "frame/vocabulary/ports.h"
#include "zebexp/parameters.h"

#include <string>

namespace tolvane {

class Members {
public:
    explicit Members(RK_Containable& owner) : m_owner(owner) {}

    // Each kind of member (variable, parameter, port, array, external, virtual, global link)
    // registers through its own AddProperty; the last argument is always false.
    template <class M>
    auto* add(M& member, const char* name, const char* description = nullptr,
              RK_Direction direction = 0) {
        return member.AddProperty(&m_owner, name, description, direction, false);
    }
    // A port of a stream or stream-interface model: its direction, then its host port type.
    template <class P>
    void port(P& member, const char* name, const char* description, RK_Direction direction,
              HostPortKind kind) {
        add(member, name, description, direction)->HostPortType(kind);
    }
    // An internal index set, registered right before its array as "RK_<array>_SET<dimension>".
    RK_Type* indexSet(RK_SetBase& set, const char* array, int dimension) {
        const std::string name = "RK_" + std::string(array) + "_SET" + std::to_string(dimension);
        return set.AddProperty(&m_owner, name.c_str(), nullptr, 0, false);
    }

private:
    RK_Containable& m_owner;
};

} // namespace tolvane

#define TOLVANE_ADD(MEMBER, ...) m.add(MEMBER, #MEMBER __VA_OPT__(, ) __VA_ARGS__)
#define TOLVANE_PORT(MEMBER, DESCRIPTION, DIRECTION, KIND)                                         \
    m.port(MEMBER, #MEMBER, DESCRIPTION, DIRECTION, KIND)
