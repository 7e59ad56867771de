#include "zebexp/structure_refs.h"

#include "zebexp/globals.h"

#include <string>

namespace {

// Whether `prefix` is the type name of `instance` (any letter case), the second word of its type
// id ("Structure CHEMISTRY\t2006.5" names CHEMISTRY).
bool NamesTypeOf(const std::string& prefix, RK_ModelType& instance) {
    const std::string id = instance.RK_DefaultDESCRIPTION();
    const size_t start = id.find(' ');
    if (start == std::string::npos) return false;
    const size_t end = id.find('\t', start + 1);
    const std::string type = id.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    return ZebCompareCI(type.c_str(), prefix.c_str()) == 0;
}

} // namespace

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
        const RK_GlobalRegistry& globals = RK_GlobalRegistry::Current();
        auto* instance = dynamic_cast<RK_ModelType*>(globals.Find(name));
        if (instance && CheckCompatibleStructureType(instance)) return instance;
        // A model names a structure by its type and global name, "Chemistry.CHEM1"; a global
        // name holds no '.', so the whole text names none.
        const std::string text = name;
        if (const size_t dot = text.find('.'); !instance && dot != std::string::npos) {
            instance = dynamic_cast<RK_ModelType*>(globals.Find(text.c_str() + dot + 1));
            if (instance && CheckCompatibleStructureType(instance) &&
                NamesTypeOf(text.substr(0, dot), *instance))
                return instance;
        }
    }
    if (!m_dummy) m_dummy.reset(CreateDummyInstance());
    return m_dummy.get();
}
