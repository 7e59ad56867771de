#pragma once
// References to global structures: a string parameter whose text names a structure instance
// registered among the simulation's globals (RK_GlobalRegistry::Define).
//
// Dereference() resolves the name at every call. An empty name, a name without an instance and
// an instance the reference refuses (CheckCompatibleStructureType) all answer the reference's
// dummy instance: made by CreateDummyInstance at the first such call, kept by the reference
// until it is destroyed and never shared. So a dereference never answers null unless the
// allocator has no memory for the dummy.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/container.h"
#include "zebexp/parameters.h"

#include <memory>

class RK_GlobalStructureRefBase : public RK_STRINGPARAMETER {
public:
    // The model is not kept: a reference learns its owner when its container registers it.
    explicit RK_GlobalStructureRefBase(RK_ModelType* model);
    RK_GlobalStructureRefBase(const RK_GlobalStructureRefBase&) = delete;
    // Copies the name; the dummy instance stays with each reference.
    RK_GlobalStructureRefBase& operator=(const RK_GlobalStructureRefBase& other);
    ~RK_GlobalStructureRefBase() override;

    RK_GlobalStructureRefBase* AddProperty(RK_Containable* owner, const char* name,
                                           const char* description, RK_Direction direction, bool);

    RK_ModelType* Dereference();
    // The dummy instance made so far, or null (tests read it).
    RK_ModelType* Dummy() const { return m_dummy.get(); }

    virtual RK_ModelType* CreateDummyInstance() = 0;
    virtual bool CheckCompatibleStructureType(RK_ModelType* candidate) = 0;

private:
    std::unique_ptr<RK_ModelType> m_dummy;
};

#pragma GCC visibility pop
