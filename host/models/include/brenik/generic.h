#pragma once
// The system model library's generic bases of models, streams, ports and structures.
#include "zebexp/container.h"

class RK_GENERICMODEL : public RK_ModelTypeEx {
public:
    explicit RK_GENERICMODEL(bool = true) {}
    static const char* RK_ContainerId() { return "Model GENERICMODEL\t2006.5"; }
    void Construct() {}
    bool ContainerDerivesFrom(const char* id) override;
};

class RK_GENERICSTREAM : public RK_ModelTypeEx {
public:
    explicit RK_GENERICSTREAM(bool = true) {}
    static const char* RK_ContainerId() { return "Model GENERICSTREAM\t2006.5"; }
    void Construct() {}
    bool ContainerDerivesFrom(const char* id) override;
};

// A port; connecting it raises its connection flag.
class RK_GENERICPORT : public RK_PortTypeEx {
public:
    explicit RK_GENERICPORT(bool = true) {}
    static const char* RK_ContainerId() { return "Port GENERICPORT\t2006.5"; }
    void Construct() {}
    bool ContainerDerivesFrom(const char* id) override;

    bool Connected() const { return m_connected; }
    void SetConnected(bool connected) { m_connected = connected; }

private:
    bool m_connected = false;
};

class RK_GENERICSTRUCTURE : public RK_StructureTypeEx {
public:
    explicit RK_GENERICSTRUCTURE(bool = true) {}
    static const char* RK_ContainerId() { return "Structure GENERICSTRUCTURE\t2006.5"; }
    void Construct() {}
    bool ContainerDerivesFrom(const char* id) override;
};
