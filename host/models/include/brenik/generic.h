#pragma once
// The system model library's generic bases of models, streams, ports and structures. They have
// no members or equations of their own: every protocol member is the host model's, and each
// answers the derivation test for its own id.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/container.h"

// A logical parameter that is false unless set.
class RK_FalseLOGICALPARAMETER : public RK_LOGICALPARAMETER {
public:
    explicit RK_FalseLOGICALPARAMETER(bool init = true) : RK_LOGICALPARAMETER(init) {}
    RK_FalseLOGICALPARAMETER& operator*() { return *this; }
};

class RK_GENERICMODEL : public RK_ModelTypeEx {
public:
    explicit RK_GENERICMODEL(bool = true) {}
    static const char* RK_ContainerId() { return "Model GENERICMODEL\t2006.5"; }
    void Construct() {}
    const char* RK_DefaultDESCRIPTION() const override { return RK_ContainerId(); }
    bool ContainerDerivesFrom(const char* id) override;
};

class RK_GENERICSTREAM : public RK_ModelTypeEx {
public:
    explicit RK_GENERICSTREAM(bool = true) {}
    static const char* RK_ContainerId() { return "Model GENERICSTREAM\t2006.5"; }
    void Construct() {}
    const char* RK_DefaultDESCRIPTION() const override { return RK_ContainerId(); }
    bool ContainerDerivesFrom(const char* id) override;
};

// A port. Its connection flag is a logical parameter, true while the port is connected; the
// driver raises and lowers it, streams read it, ports never touch it. It is not a property.
class RK_GENERICPORT : public RK_PortTypeEx {
public:
    explicit RK_GENERICPORT(bool = true) {}
    RK_GENERICPORT(const RK_GENERICPORT&) = delete;
    RK_GENERICPORT& operator=(const RK_GENERICPORT& other);
    static const char* RK_ContainerId() { return "Port GENERICPORT\t2006.5"; }
    void Construct() {}
    const char* RK_DefaultDESCRIPTION() const override { return RK_ContainerId(); }
    bool ContainerDerivesFrom(const char* id) override;

    RK_FalseLOGICALPARAMETER& ConnectionFlag() { return m_connection; }
    bool Connected() const { return m_connection.Logical(); }
    void SetConnected(bool connected);

private:
    RK_FalseLOGICALPARAMETER m_connection;
};

class RK_GENERICSTRUCTURE : public RK_StructureTypeEx {
public:
    explicit RK_GENERICSTRUCTURE(bool = true) {}
    static const char* RK_ContainerId() { return "Structure GENERICSTRUCTURE\t2006.5"; }
    void Construct() {}
    const char* RK_DefaultDESCRIPTION() const override { return RK_ContainerId(); }
    bool ContainerDerivesFrom(const char* id) override;
};

#pragma GCC visibility pop
