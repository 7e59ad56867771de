#include "zebexp/structure_refs.h"

#include "zebexp/globals.h"

RK_GlobalStructureRefBase::RK_GlobalStructureRefBase(RK_ModelType*) : RK_STRINGPARAMETER(true) {}

RK_GlobalStructureRefBase::~RK_GlobalStructureRefBase() = default;

RK_GlobalStructureRefBase&
RK_GlobalStructureRefBase::operator=(const RK_GlobalStructureRefBase& other) {
    RK_STRINGPARAMETER::operator=(other);
    return *this;
}

RK_GlobalStructureRefBase* RK_GlobalStructureRefBase::AddProperty(RK_Containable* owner,
                                                                  const char* name,
                                                                  const char* description,
                                                                  RK_Direction direction, bool) {
    RK_Type::AddProperty(owner, name, description, direction, false);
    return this;
}

RK_ModelType* RK_GlobalStructureRefBase::Dereference() {
    const char* name = String();
    if (name && *name) {
        auto* instance = dynamic_cast<RK_ModelType*>(RK_GlobalRegistry::Current().Find(name));
        if (instance && CheckCompatibleStructureType(instance)) return instance;
    }
    if (!m_dummy) m_dummy.reset(CreateDummyInstance());
    return m_dummy.get();
}
