#pragma once
// Parameters (string, real, integer, logical) and sets with their iterators.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/variables.h"

#include <vector>

class RK_BASE;

// A string parameter: a value and the set of valid values (an empty set allows any value).
class RK_STRINGPARAMETER : public RK_VarParam {
public:
    explicit RK_STRINGPARAMETER(bool init = true);
    RK_STRINGPARAMETER(const RK_STRINGPARAMETER& other) = default;
    RK_STRINGPARAMETER& operator=(const RK_STRINGPARAMETER& other);
    RK_STRINGPARAMETER& operator*() { return *this; }
    static const char* RK_ContainerId() { return "StringParameter"; }

    RK_VarParamProp& VALUE() { return *this; }
    RK_VarParamProp& VALID() { return m_valid; }
    const RK_VarParamProp& VALID() const { return m_valid; }
    const TXValue& Value() const { return Text(); }

    virtual RK_Value* RK_DefaultVALUE() const;
    virtual RK_Value* RK_DefaultVALID() const;
    void InitializeSystemAttributes();
    int SystemInitialisations() const { return m_initialisations; }

protected:
    // A value outside a non-empty valid set is refused (compared without regard to case); a set
    // value is refused when any of its elements is.
    int Accept(const RK_Value& value) override;

private:
    RK_VarParamProp m_valid{Kind::Text};
    int m_initialisations = 0;
};

// Real, integer and logical parameters share one shape: a value with optional bounds.
class RK_NumericParameter : public RK_VarParam {
public:
    RK_VarParamProp& VALUE() { return *this; }
    RK_VarParamProp& LOWER() { return m_lower; }
    RK_VarParamProp& UPPER() { return m_upper; }
    int SystemInitialisations() const { return m_initialisations; }

    virtual RK_Value* RK_DefaultVALUE() const = 0;
    virtual RK_Value* RK_DefaultLOWER() const = 0;
    virtual RK_Value* RK_DefaultUPPER() const = 0;
    void InitializeSystemAttributes();

protected:
    explicit RK_NumericParameter(Kind kind) : RK_VarParam(kind) {}
    // A number outside the bounds is refused.
    int Accept(const RK_Value& value) override;

private:
    RK_VarParamProp m_lower;
    RK_VarParamProp m_upper;
    int m_initialisations = 0;
};

class RK_REALPARAMETER : public RK_NumericParameter {
public:
    explicit RK_REALPARAMETER(bool init = true);
    RK_REALPARAMETER& operator*() { return *this; }
    static const char* RK_ContainerId() { return "RealParameter"; }
    RK_Value* RK_DefaultVALUE() const override;
    RK_Value* RK_DefaultLOWER() const override;
    RK_Value* RK_DefaultUPPER() const override;
};

class RK_INTEGERPARAMETER : public RK_NumericParameter {
public:
    explicit RK_INTEGERPARAMETER(bool init = true);
    RK_INTEGERPARAMETER& operator*() { return *this; }
    static const char* RK_ContainerId() { return "IntegerParameter"; }
    RK_Value* RK_DefaultVALUE() const override;
    RK_Value* RK_DefaultLOWER() const override;
    RK_Value* RK_DefaultUPPER() const override;
};

class RK_LOGICALPARAMETER : public RK_NumericParameter {
public:
    explicit RK_LOGICALPARAMETER(bool init = true);
    RK_LOGICALPARAMETER& operator*() { return *this; }
    static const char* RK_ContainerId() { return "LogicalParameter"; }
    RK_Value* RK_DefaultVALUE() const override;
    RK_Value* RK_DefaultLOWER() const override;
    RK_Value* RK_DefaultUPPER() const override;
};

// A set. Changing its value creates and removes the elements of every array indexed by it.
class RK_SetBase : public RK_VarParam {
public:
    ~RK_SetBase() override;
    const TXValue& Value() const { return Text(); }
    int Size() const { return Text().SetSize(); }
    int Assign(RK_Value* value) override;

    void AddDependent(RK_BASE* array);
    void RemoveDependent(RK_BASE* array);

protected:
    explicit RK_SetBase(TXValue empty);

private:
    std::vector<RK_BASE*> m_dependents;
};

class RK_STRINGSET : public RK_SetBase {
public:
    explicit RK_STRINGSET(bool init = true);
    RK_STRINGSET& operator*() { return *this; }
    static const char* RK_ContainerId() { return "StringSet"; }
};

class RK_INTEGERSET : public RK_SetBase {
public:
    RK_INTEGERSET();
    RK_INTEGERSET& operator*() { return *this; }
    static const char* RK_ContainerId() { return "IntegerSet"; }
};

// Iterators over a set value: Next() moves to the next element and is false at the end.
class RK_SetIter {
public:
    explicit RK_SetIter(const TXValue& set) : m_set(set) {}
    bool Next() { return ++m_pos < Elements(); }
    void Reset() { m_pos = -1; }
    int Elements() const { return m_set.SetSize(); }
    int Position() const { return m_pos; }

protected:
    const TXValue& m_set;
    int m_pos = -1;
};

class RK_StringSetIter : public RK_SetIter {
public:
    explicit RK_StringSetIter(const RK_SetBase& set) : RK_SetIter(set.Value()) {}
    explicit RK_StringSetIter(const TXValue& set) : RK_SetIter(set) {}
    const char* Value() const { return m_set.Strings()[m_pos].c_str(); }
    operator const char*() const { return Value(); }
};

class RK_IntegerSetIter : public RK_SetIter {
public:
    explicit RK_IntegerSetIter(const RK_SetBase& set) : RK_SetIter(set.Value()) {}
    explicit RK_IntegerSetIter(const TXValue& set) : RK_SetIter(set) {}
    int Value() const { return m_set.Integers()[m_pos]; }
    operator int() const { return Value(); }
};

#pragma GCC visibility pop
