#pragma once
// The host base of every multiport: a port to which any number of connections are made, each
// through a connection port of its own name. The base holds the connection-name set (the names
// of all connection ports made so far); the library's multiport keeps the ports in an array
// indexed by that set and answers the members below.
//
// The runtime's array base carries no port settings of its own, so the few that a multiport
// hands its connection array are kept here: the connection array's direction, and its export
// marking, which is its host port type (a port is marked to be exported while it has one).
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/container.h"

#include <ostream>

class RK_MULTIPORT_BaseType : public RK_PortType {
public:
    RK_MULTIPORT_BaseType() = default;
    RK_MULTIPORT_BaseType(const RK_MULTIPORT_BaseType&) = delete;
    RK_MULTIPORT_BaseType& operator=(const RK_MULTIPORT_BaseType& other);
    ~RK_MULTIPORT_BaseType() override;

    static const char* RK_ContainerId() { return "MultiPortType"; }
    const char* RK_DefaultDESCRIPTION() const override { return RK_ContainerId(); }
    bool ContainerDerivesFrom(const char* id) override;

    // The connection port of `name`, made when the name is new; null for a null name or when
    // the host allocator has no memory. `flags` is the flags word of the set assignment.
    virtual RK_PortType* CreateConnectionPort(const char* name, unsigned int flags) = 0;
    // The connection port of `name`, or null; changes nothing.
    virtual RK_PortType* FindConnectionPort(const char* name) = 0;
    // The multiport itself and its connection ports: their number, and the port at `index`
    // (counted down in place).
    virtual int PortCount(bool) const = 0;
    virtual RK_Type* GetPort(int& index, bool) = 0;
    // Writes the port's name and the tree of its properties, one per line, to the dump stream.
    virtual void DumpStructure();
    static void SetDumpStream(std::ostream* stream);

    RK_STRINGSET& ConnectionNames() { return m_names; }
    const RK_STRINGSET& ConnectionNames() const { return m_names; }

    using RK_Type::HostPortType;
    int HostPortType() const { return HostPortTypeValue(); }
    bool IsToBeExported() const { return HostPortTypeValue() >= 0; }

    RK_Direction ConnectionDirection() const { return m_connectionDirection; }
    void SetConnectionDirection(RK_Direction direction) { m_connectionDirection = direction; }
    static void UnsetIsToBeExported(RK_Type& array) { array.HostPortType(-1); }

    // The ports among the elements of a connection array, and the one at `index`, which is
    // counted down past every port before it; null when the array has no port there.
    static int ConnectionPortCount(const RK_BASE& array);
    static RK_Type* ConnectionPort(const RK_BASE& array, int& index);

private:
    RK_STRINGSET m_names;
    RK_Direction m_connectionDirection = 0;
};

#pragma GCC visibility pop
