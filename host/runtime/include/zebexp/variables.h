#pragma once
// Variables: RK_VarParam (anything with a value the equations read), RK_Variable (with a spec
// and a time derivative) and RK_REALVARIABLE with its attributes and default-attribute functions.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/type.h"

class RK_VarParam : public RK_Type {
public:
    using RK_Type::RK_Type;

    // Value access; fv() is the fast form the equations use at every evaluation.
    double v() const { return Real(); }
    double fv() const { return *RealCell(); }

    // Position of the physical quantity and base unit in the unit table; -1 when the type names
    // no position.
    virtual int RK_PQRow() const { return -1; }
    virtual int RK_PQCol() const { return -1; }
    virtual bool IsRealVariable() const { return false; }
    virtual bool IsDerivative() const { return false; }
};

// The time derivative of a variable.
class RK_Derivative : public RK_VarParam {
public:
    RK_Derivative() : RK_VarParam(Kind::Real) {}
    bool IsDerivative() const override { return true; }
};

class RK_Variable : public RK_VarParam {
public:
    explicit RK_Variable(Kind kind = Kind::Real);
    RK_Variable(const RK_Variable& other);
    RK_Variable& operator=(const RK_Variable& other);

    RK_VarParamProp& SPEC() { return m_spec; }
    const RK_VarParamProp& SPEC() const { return m_spec; }
    RK_Derivative& DERIVATIVE() { return m_derivative; }
    int CurrSpec() const { return m_spec.Integer(); }

    virtual RK_Value* RK_DefaultSPEC() const;

    // Gives every attribute its initial value from the most-derived default-attribute function,
    // through the virtual table, and stores the unit-table position.
    void InitializeSystemAttributes();
    // How often InitializeSystemAttributes ran on this object.
    int SystemInitialisations() const { return m_initialisations; }

protected:
    virtual void InitializeOwnAttributes() {}

private:
    RK_VarParamProp m_spec{Kind::Spec};
    RK_Derivative m_derivative;
    int m_initialisations = 0;
};

class RK_REALVARIABLE : public RK_Variable {
public:
    explicit RK_REALVARIABLE(bool init = true);
    RK_REALVARIABLE(const RK_REALVARIABLE& other) = default;
    ~RK_REALVARIABLE() override = default;
    RK_REALVARIABLE& operator=(const RK_REALVARIABLE& other);
    RK_REALVARIABLE& operator*() { return *this; }

    static const char* RK_ContainerId() { return "RealVariable"; }

    RK_VarParamProp& VALUE() { return *this; }
    RK_VarParamProp& LOWER() { return m_lower; }
    RK_VarParamProp& UPPER() { return m_upper; }
    RK_VarParamProp& RECORD() { return m_record; }
    RK_VarParamProp& SCALE() { return m_scale; }
    RK_VarParamProp& PHYSICALQUANTITY() { return m_quantity; }
    const RK_VarParamProp& PHYSICALQUANTITY() const { return m_quantity; }
    RK_VarParamProp& BASEUOMNAME() { return m_baseUnit; }
    RK_VarParamProp& ISCONNECTED() { return m_connected; }
    RK_VarParamProp& ISCONNECTEDASOUTPUT() { return m_connectedAsOutput; }
    RK_VarParamProp& ISMATCHED() { return m_matched; }

    // The unit-table position stored by InitializeSystemAttributes.
    int UnitRow() const { return m_unitRow; }
    int UnitCol() const { return m_unitCol; }

    bool IsRealVariable() const override { return true; }

    // The host's defaults; variable types answer their own through these virtuals.
    virtual RK_Value* RK_DefaultVALUE() const;
    virtual RK_Value* RK_DefaultLOWER() const;
    virtual RK_Value* RK_DefaultUPPER() const;
    virtual RK_Value* RK_DefaultPHYSICALQUANTITY() const;
    virtual RK_Value* RK_DefaultBASEUOMNAME() const;
    virtual RK_Value* RK_DefaultSCALE() const;
    virtual RK_Value* RK_DefaultRECORD() const;

protected:
    void InitializeOwnAttributes() override;

private:
    RK_VarParamProp m_lower;
    RK_VarParamProp m_upper;
    RK_VarParamProp m_record{Kind::Logical};
    RK_VarParamProp m_scale;
    RK_VarParamProp m_quantity{Kind::Text};
    RK_VarParamProp m_baseUnit{Kind::Text};
    RK_VarParamProp m_connected{Kind::Logical};
    RK_VarParamProp m_connectedAsOutput{Kind::Logical};
    RK_VarParamProp m_matched{Kind::Logical};
    int m_unitRow = -1;
    int m_unitCol = -1;
};

#pragma GCC visibility pop
