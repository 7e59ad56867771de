#pragma once
// Multiports: RK_MULTIPORT<P> is a port to which any number of connections are made, each
// through a port of type P kept in CONNECTION under the connection's name. The host counts the
// multiport as one port followed by its connection ports.
//
// For each port type RK_<name> of port_types.def the library has the multiport and three
// direction types, RK_RK_MI<name>, RK_RK_MO<name> and RK_RK_MIO<name>: multiports in every
// respect but their class, which tells the host the direction of their connections. Each
// direction type has its external and virtual wrappers; they report the host base's id, and
// the virtual wrapper builds its default with the default constructor (a multiport has no
// initialisation flag).
#include "brenik/multiport.h"
#include "ports/port_arrays.h"

template <class P> class TOLVANE_EXPORT RK_MULTIPORT : public RK_MULTIPORT_BaseType {
public:
    using RK_WrapperBaseType = RK_MULTIPORT_BaseType;

    RK_ARRAY_S<P, P> CONNECTION;

    // Registers CONNECTION and binds it to the connection-name set: every multiport is complete
    // from construction on.
    RK_MULTIPORT() {
        CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", 0, false);
        CONNECTION.SetDim(ConnectionNames());
    }
    RK_MULTIPORT(const RK_MULTIPORT&) = delete;
    RK_MULTIPORT& operator=(const RK_MULTIPORT& other) {
        RK_MULTIPORT_BaseType::operator=(other);
        CONNECTION = other.CONNECTION;
        return *this;
    }
    ~RK_MULTIPORT() override = default;
    RK_MULTIPORT& operator*() { return *this; }

    // CONNECTION takes the multiport's direction and export marking at every call, then the
    // name joins the connection-name set, which makes its port.
    RK_PortType* CreateConnectionPort(const char* name, unsigned int flags) override {
        SetConnectionDirection(Direction());
        if (IsToBeExported())
            CONNECTION.HostPortType(HostPortType());
        else
            UnsetIsToBeExported(CONNECTION);
        if (!name) return nullptr;
        TXValue names = ConnectionNames().Value();
        names += TXValue::StringSet({name});
        RK_Value value(names, flags);
        ConnectionNames().Assign(&value);
        return CONNECTION.Lookup(name);
    }
    RK_PortType* FindConnectionPort(const char* name) override {
        return name ? CONNECTION.Lookup(name) : nullptr;
    }
    // The multiport's own flag does not reach CONNECTION.
    int PortCount(bool) const override { return ConnectionPortCount(CONNECTION) + 1; }
    RK_Type* GetPort(int& index, bool) override {
        if (--index < 0) return this;
        return ConnectionPort(CONNECTION, index);
    }
    void DumpStructure() override { RK_MULTIPORT_BaseType::DumpStructure(); }
};

#define TOLVANE_MULTIPORT_DIRECTION(D, P)                                                          \
    class TOLVANE_EXPORT D : public RK_MULTIPORT<P> {                                              \
    public:                                                                                        \
        D() = default;                                                                             \
        D(const D&) = delete;                                                                      \
        D& operator=(const D&) = default;                                                          \
        ~D() override;                                                                             \
        D& operator*() { return *this; }                                                           \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(D)

#define RK_PORT_TYPE(NAME)                                                                         \
    extern template class RK_MULTIPORT<RK_##NAME>;                                                 \
    TOLVANE_MULTIPORT_DIRECTION(RK_RK_MI##NAME, RK_##NAME);                                        \
    TOLVANE_MULTIPORT_DIRECTION(RK_RK_MO##NAME, RK_##NAME);                                        \
    TOLVANE_MULTIPORT_DIRECTION(RK_RK_MIO##NAME, RK_##NAME);
#include "ports/port_types.def"
#undef RK_PORT_TYPE
#undef TOLVANE_MULTIPORT_DIRECTION
