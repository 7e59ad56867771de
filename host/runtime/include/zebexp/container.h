#pragma once
// Containers: the host bases of models, streams, ports, structures and tasks.
#include "zebexp/arrays.h"
#include "zebexp/components.h"

class RK_Container : public RK_Type {
public:
    RK_Container() : RK_Type(Kind::Real) {}
    static const char* RK_ContainerId() { return "Container"; }

    // Sets an internal index set to `value` in assignment pass `pass` (0 or 1). Elements of the
    // arrays it indexes appear and disappear at once.
    int InitialiseInternalIndexSet(RK_SetBase& set, RK_Value* value, int pass);
    // The pass number last handed over (tests read it).
    int LastIndexSetPass() const { return m_lastPass; }

private:
    int m_lastPass = -1;
};

class RK_ModelType : public RK_Container {
public:
    static const char* RK_ContainerId() { return "ModelType"; }
};

class RK_ModelTypeEx : public RK_ModelType {};

class RK_PortType : public RK_ModelType {
public:
    static const char* RK_ContainerId() { return "PortType"; }
    bool IsAPort() const override { return true; }
};

class RK_PortTypeEx : public RK_PortType {};

class RK_StructureType : public RK_ModelType {
public:
    static const char* RK_ContainerId() { return "StructureType"; }
};

class RK_StructureTypeEx : public RK_StructureType {};
