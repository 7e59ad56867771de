/*
 * Copies, dumps and enumerates multiports. Assignment carries over the base port's state, the
 * connection names and the direction, while the dump walks nested properties depth first into one
 * stream shared by every multiport. Two static helpers count the ports of a connection array and
 * pick one by position, both passing over elements that are not ports.
 */
#include "brenik/multiport.h"

#include <iostream>
#include <string>

namespace {
std::ostream* g_dump = &std::clog;

void Dump(std::ostream& out, const RK_Containable& object, int depth) {
    out << std::string(2 * depth, ' ') << object.Name() << '\n';
    for (const RK_Containable* p : object.Properties()) Dump(out, *p, depth + 1);
}
} // namespace

RK_MULTIPORT_BaseType& RK_MULTIPORT_BaseType::operator=(const RK_MULTIPORT_BaseType& other) {
    RK_PortType::operator=(other);
    // Through Assign, so that the arrays indexed by the set follow; the host's own setting
    // outranks every assignment.
    RK_Value names(other.m_names.Value(), RK_Value::kUserFlag);
    m_names.Assign(&names);
    m_connectionDirection = other.m_connectionDirection;
    return *this;
}

RK_MULTIPORT_BaseType::~RK_MULTIPORT_BaseType() = default;

bool RK_MULTIPORT_BaseType::ContainerDerivesFrom(const char* id) {
    return ZebCompareCI(id, RK_ContainerId()) == 0;
}

void RK_MULTIPORT_BaseType::DumpStructure() {
    if (g_dump) Dump(*g_dump, *this, 0);
}

void RK_MULTIPORT_BaseType::SetDumpStream(std::ostream* stream) {
    // The stream is not owned, so it must outlive its use here; null turns dumping off.
    g_dump = stream;
}

int RK_MULTIPORT_BaseType::ConnectionPortCount(const RK_BASE& array) {
    int count = 0;
    for (int k = 0; k < array.ElementCount(); ++k)
        if (array.ElementAt(k)->IsAPort()) ++count;
    return count;
}

// With elements port, non-port, port, index 1 drops to 0 at the first and the third is returned.
// Index 3 finds nothing and is left at 1, so a caller can continue counting elsewhere.
RK_Type* RK_MULTIPORT_BaseType::ConnectionPort(const RK_BASE& array, int& index) {
    for (int k = 0; k < array.ElementCount(); ++k) {
        RK_Type* element = array.ElementAt(k);
        if (!element->IsAPort()) continue;
        if (index == 0) return element;
        --index;
    }
    return nullptr;
}
