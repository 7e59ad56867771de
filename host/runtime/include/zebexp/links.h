#pragma once
// Links from a container to objects it does not own: externals (a member of the enclosing model
// of the same name) and virtuals (a replaceable sub-object).
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/parameters.h"

class RK_ExternalBase : public RK_Type {
public:
    explicit RK_ExternalBase(RK_Containable* link = nullptr);
    RK_ExternalBase(const RK_ExternalBase& other);
    RK_ExternalBase& operator=(const RK_ExternalBase& other);
    ~RK_ExternalBase() override = default;

    RK_Type* AddProperty(RK_Containable* owner, const char* name, const char* description,
                         RK_Direction direction, bool flag);
    // The bound object: the member of the enclosing model whose name is this external's (or the
    // name the enclosing array's externals map gives it); null while there is none.
    RK_Containable* ExternalLink() const;
    // Binds the external explicitly (the driver and tests use it).
    void Bind(RK_Containable* target) { m_link = target; }

private:
    mutable RK_Containable* m_link;
};

class RK_VirtualBase : public RK_STRINGPARAMETER {
public:
    explicit RK_VirtualBase(RK_Type* link = nullptr);
    RK_VirtualBase& operator=(const RK_VirtualBase& other);
    ~RK_VirtualBase() override;

    // Registers the wrapper and creates its default sub-object when it has none.
    RK_Type* AddProperty(RK_Containable* owner, const char* name, const char* description,
                         RK_Direction direction, bool flag);
    RK_Type* VirtualLink() const { return m_link; }
    // Creates the default sub-object when there is none (its creation ran out of memory); false
    // while there still is none.
    bool EnsureObject();
    // A new default sub-object constructed with initialisation on, or null without memory.
    virtual RK_Type* NewDefaultVirtual() = 0;
    // Replaces the sub-object (the wrapper owns it and deletes the one it had).
    void Replace(RK_Type* object);

private:
    RK_Type* m_link;
};

#pragma GCC visibility pop
