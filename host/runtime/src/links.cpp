#include "zebexp/links.h"

#include "zebexp/equations.h"

RK_ExternalBase::RK_ExternalBase(RK_Containable* link) : RK_Type(Kind::Real), m_link(link) {
    MarkExternalLink();
}

RK_ExternalBase::RK_ExternalBase(const RK_ExternalBase& other) : RK_Type(other), m_link(nullptr) {
    MarkExternalLink();
}

RK_ExternalBase& RK_ExternalBase::operator=(const RK_ExternalBase& other) {
    RK_Type::operator=(other);
    return *this; // a binding belongs to the object's place in the tree, not to its value
}

RK_Type* RK_ExternalBase::AddProperty(RK_Containable* owner, const char* name,
                                      const char* description, RK_Direction direction, bool flag) {
    return RK_Type::AddProperty(owner, name, description, direction, flag);
}

RK_Containable* RK_ExternalBase::ExternalLink() const {
    if (m_link) return m_link;
    // The enclosing model is the holder's owner, past the array the holder is an element of or
    // the virtual that holds it; an array may map the external to a member of another name.
    const RK_Containable* holder = Owner();
    if (!holder) return nullptr;
    const char* name = Name();
    const RK_Containable* enclosing = holder->Owner();
    while (enclosing) {
        const auto* type = dynamic_cast<const RK_Type*>(enclosing);
        if (type && type->IsAnArray())
            name = type->MappedExternal(name);
        else if (!dynamic_cast<const RK_VirtualBase*>(enclosing))
            break;
        enclosing = enclosing->Owner();
    }
    if (!enclosing) return nullptr;
    RK_Containable* found = enclosing->FindProperty(name);
    // An external of the enclosing model stands for that model's own link.
    if (const auto* chained = dynamic_cast<const RK_ExternalBase*>(found))
        found = chained->ExternalLink();
    m_link = found;
    return m_link;
}

// The wrapper derived from this base initialises the string-parameter attributes once its own
// virtual table is in place; the base leaves them untouched.
RK_VirtualBase::RK_VirtualBase(RK_Type* link) : RK_STRINGPARAMETER(false), m_link(link) {}

RK_VirtualBase& RK_VirtualBase::operator=(const RK_VirtualBase& other) {
    RK_STRINGPARAMETER::operator=(other);
    return *this;
}

RK_VirtualBase::~RK_VirtualBase() {
    delete m_link;
}

RK_Type* RK_VirtualBase::AddProperty(RK_Containable* owner, const char* name,
                                     const char* description, RK_Direction direction, bool flag) {
    RK_Type* self = RK_STRINGPARAMETER::AddProperty(owner, name, description, direction, flag);
    EnsureObject();
    return self;
}

bool RK_VirtualBase::EnsureObject() {
    if (!m_link) Replace(NewDefaultVirtual());
    return m_link != nullptr;
}

void RK_VirtualBase::Replace(RK_Type* object) {
    if (object == m_link) return;
    delete m_link;
    m_link = object;
    // Paths through this wrapper now reach another object.
    zeb::StructureChanged();
    if (m_link) m_link->AddProperty(this, Name(), nullptr, 0, false);
}
