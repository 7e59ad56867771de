#pragma once
// The host's object model: containable objects with names and registered properties, assignable
// attributes with the host's precedence rule, and RK_Type with the protocol the host drives.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/object.h"
#include "zebexp/values.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class RK_Type;
class RK_COMPONENTLISTNAME;
class RK_EquationType;

using RK_Direction = int; // 0 none, 4 input, 8 output

class RK_Update : public RK_PtrVectorObject {};

// An object that can be contained: it has a name, an owner and the properties registered on it.
//
// Its layout holds what every object needs in a few words: names are held once for the process
// (zebexp/names.h), and what only some objects have (properties, a component list, a host port
// type, an externals map) lies in a block of its own made on first use. A flowsheet holds some
// two hundred objects per stream, most of them variables that have none of these.
class RK_Containable : public RK_Update {
public:
    RK_Containable() = default;
    RK_Containable(const RK_Containable&) : RK_Update() {}
    RK_Containable& operator=(const RK_Containable&) { return *this; }
    ~RK_Containable() override;

    const char* Name() const { return m_name; }
    RK_Containable* Owner() const { return m_owner; }
    const char* Description() const { return m_description ? m_description : ""; }
    bool HasDescription() const { return m_description != nullptr; }
    RK_Direction Direction() const { return m_direction; }

    // Properties registered on this object, in registration order.
    const std::vector<RK_Containable*>& Properties() const {
        return m_extras ? m_extras->properties : s_noProperties;
    }
    // The registered property of that name (case-insensitive), or null.
    RK_Containable* FindProperty(const char* name) const;

    // The component list in force here: the object's own, else its owner's.
    virtual RK_COMPONENTLISTNAME* ComponentList() const;
    void SetComponentList(RK_COMPONENTLISTNAME* list);

    // Depth below the root object (0 for a root); the driver ranks assignments by it.
    int Depth() const;

    // Whether this is an external (RK_ExternalBase): a link to a member of the enclosing model,
    // which a walk over an object's members passes over.
    bool IsExternalLink() const { return m_external; }

protected:
    // A registry names the globals it defines, as an owner names its properties.
    friend class RK_GlobalRegistry;
    friend class RK_Type;
    // Registers `this` as property `name` of `owner`.
    RK_Containable* Register(RK_Containable* owner, const char* name, const char* description,
                             RK_Direction direction);
    // Forgets a property (used when an array element is removed or set aside), or several in one
    // pass over the properties.
    void Unregister(RK_Containable* property);
    void Unregister(const std::vector<RK_Containable*>& properties);
    // Puts a property that Unregister forgot back, last (an array element set aside returning).
    void Reinstate(RK_Containable* property);
    // RK_ExternalBase marks itself at construction.
    void MarkExternalLink() { m_external = true; }

private:
    // What only some objects have: properties (containers and arrays), a component list of their
    // own, and for RK_Type a host port type and an externals map.
    struct Extras {
        std::vector<RK_Containable*> properties;
        RK_COMPONENTLISTNAME* componentList = nullptr;
        int hostPortType = -1;
        std::vector<std::pair<std::string, std::string>> externalsMap;
    };
    Extras& MadeExtras();
    static const std::vector<RK_Containable*> s_noProperties;

    RK_Direction m_direction = 0;
    const char* m_name = "";             // held (zeb::Held)
    const char* m_description = nullptr; // held; null when registered without one
    RK_Containable* m_owner = nullptr;
    Extras* m_extras = nullptr;
    // Whether the owner's properties hold this one: an element set aside keeps its owner but is
    // out of its properties. Registering, forgetting and reinstating ask it instead of searching.
    bool m_listed = false;
    bool m_external = false;
};

namespace zeb {
// Counts the moves of any variable's value cell (ShareRealCell): a cell address kept from an
// earlier count may be stale.
unsigned long CellEpoch();
} // namespace zeb

// An assignable value or attribute.
//
// Precedence of assignments: every library assignment is a default. A value the user sets
// through the host (RK_Value::kUserFlag) outranks every library assignment but a computed one
// (RK_Value::kComputedFlag), which outranks the user's and every other. Otherwise the
// assignment with the larger context wins, and at equal context the later one. The driver hands
// each object a context that shrinks with its depth below the root, and every class level hands
// its base context - 1, so an enclosing container outranks its sub-object and a derived level
// outranks its base. System-attribute defaults carry the lowest rank of all.
class RK_VarParamProp : public RK_Containable {
public:
    enum class Kind { Real, Integer, Logical, Text, Spec };
    static constexpr int kDefaultContext = INT_MIN;

    explicit RK_VarParamProp(Kind kind = Kind::Real);
    RK_VarParamProp(const RK_VarParamProp& other);
    RK_VarParamProp& operator=(const RK_VarParamProp& other);
    ~RK_VarParamProp() override;

    // Applies `value` when it ranks at least as high as the value in place. Returns 1 when
    // applied, 0 when outranked, negative when the value cannot be converted or is refused.
    virtual int Assign(RK_Value* value);

    Kind ValueKind() const { return static_cast<Kind>(m_kind); }
    double Real() const { return *m_real; }
    int Integer() const { return static_cast<int>(*m_real); }
    bool Logical() const { return *m_real != 0.0; }
    const TXValue& Text() const;
    const char* String() const { return Text().c_str(); }

    bool IsUserSet() const { return m_user; }
    // Whether the value in place is one the library computed (kComputedFlag).
    bool IsComputed() const { return m_computed; }
    int AssignedContext() const { return m_context; }
    // Number of applied assignments (tests count them).
    int AssignmentCount() const { return m_applied; }

    // Stores a system-attribute default: it carries the lowest rank and counts as no assignment.
    void SetSystemDefault(const RK_Value& value);

    // The cell that holds the real value. Connected port variables share one cell; whoever keeps
    // a variable's cell address renews it once zeb::CellEpoch() moved on.
    double* RealCell() const { return m_real; }
    void ShareRealCell(double* cell);
    bool SharesRealCell() const { return m_real != &m_own; }

protected:
    // Hook for types that validate a value before it is stored; negative refuses it.
    virtual int Accept(const RK_Value&) { return 0; }

private:
    void SetText(const TXValue& text);

    std::uint8_t m_kind;
    bool m_user = false;
    bool m_computed = false;
    int m_context = kDefaultContext;
    int m_applied = 0;
    double m_own = 0.0;
    double* m_real = &m_own;
    // Made only for a value that is a text or a set and not empty: numbers, most of the values,
    // need none.
    TXValue* m_text = nullptr;
};

// The object the host drives. Containers override the protocol members; variables and
// parameters answer the defaults here.
class RK_Type : public RK_VarParamProp {
public:
    using RK_VarParamProp::RK_VarParamProp;
    RK_Type(const RK_Type& other);
    RK_Type& operator=(const RK_Type& other);

    // Registers this object as a property of `owner` (the five registration forms of the host
    // all come here; wrappers and links add their own work).
    RK_Type* AddProperty(RK_Containable* owner, const char* name, const char* description,
                         RK_Direction direction, bool);

    virtual void SetDims() {}
    virtual long ExecuteAssignments(int context, int flags);
    virtual int SetUpEquations() { return 0; }
    virtual int JacPattern(int*& rows, int*& cols, RK_EquationType** equations);
    virtual int Residuals(double*, int, int offset) { return offset; }
    virtual int Jacobian(double*, int, int offset) { return offset; }
    virtual const char* RK_DefaultDESCRIPTION() const { return ""; }
    virtual bool ContainerDerivesFrom(const char*) { return false; }
    virtual void HostPortType(int type);
    int HostPortTypeValue() const;
    // Pairs of names (sub-model external, container member), each ended by a zero byte, the
    // list ended by an empty name.
    virtual void ExternalsMap(const char* pairs);
    // The container member that an external named `name` of this object's elements binds to.
    const char* MappedExternal(const char* name) const;

    virtual bool IsAnArray() const { return false; }
    virtual bool IsAPort() const { return false; }
};

#pragma GCC visibility pop
