#pragma once
// Variables: RK_VarParam (anything with a value the equations read), RK_Variable (with SPEC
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
    ~RK_Variable() override;

    RK_VarParamProp& SPEC() { return m_spec; }
    const RK_VarParamProp& SPEC() const { return m_spec; }
    // The time derivative, made when first asked for: few variables of a flowsheet have one that
    // anything reads.
    RK_Derivative& DERIVATIVE();
    // The time derivative if anything asked for it, else null (nothing can refer to it then).
    RK_Derivative* ExistingDerivative() const { return m_derivativeMade ? m_derivative : nullptr; }
    // Makes the time derivative share `cell` (null: its own cell again), made or not: one made
    // later takes the cell it was given.
    void ShareDerivativeCell(double* cell);
    // The cell the time derivative shares, made or not; null while it has its own.
    double* SharedDerivativeCell() const;
    // The time derivative's value: that of its cell, 0 for one never made.
    double DerivativeValue() const;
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
    // The derivative once made, else the cell it is to share (or null).
    union {
        RK_Derivative* m_derivative;
        double* m_derivativeCell = nullptr;
    };
    int m_initialisations = 0;
    bool m_derivativeMade = false;
};

// The attributes but the value and SPEC (fixed or free) are made when first asked for: until then
// each reads as its type's default (or as a plain attribute's zero, before the attributes are
// initialised), which is what most variables of a flowsheet keep. The readers below answer an
// attribute's value without making it.
class RK_REALVARIABLE : public RK_Variable {
public:
    explicit RK_REALVARIABLE(bool init = true);
    RK_REALVARIABLE(const RK_REALVARIABLE& other);
    ~RK_REALVARIABLE() override;
    RK_REALVARIABLE& operator=(const RK_REALVARIABLE& other);
    RK_REALVARIABLE& operator*() { return *this; }

    static const char* RK_ContainerId() { return "RealVariable"; }

    // The attributes' slots, in the order of the host's attribute table (variables.cpp).
    enum Slot : int {
        kLower,
        kUpper,
        kRecord,
        kScale,
        kQuantity,
        kBaseUnit,
        kConnected,
        kConnectedAsOutput,
        kMatched,
        kSlots
    };

    RK_VarParamProp& VALUE() { return *this; }
    RK_VarParamProp& LOWER() { return Attribute(kLower); }
    RK_VarParamProp& UPPER() { return Attribute(kUpper); }
    RK_VarParamProp& RECORD() { return Attribute(kRecord); }
    RK_VarParamProp& SCALE() { return Attribute(kScale); }
    RK_VarParamProp& PHYSICALQUANTITY() { return Attribute(kQuantity); }
    RK_VarParamProp& BASEUOMNAME() { return Attribute(kBaseUnit); }
    RK_VarParamProp& ISCONNECTED() { return Attribute(kConnected); }
    RK_VarParamProp& ISCONNECTEDASOUTPUT() { return Attribute(kConnectedAsOutput); }
    RK_VarParamProp& ISMATCHED() { return Attribute(kMatched); }

    // An attribute's value as it stands, read without making the attribute.
    double AttributeReal(Slot slot) const;
    const TXValue& AttributeText(Slot slot) const;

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
    struct Held;
    RK_VarParamProp& Attribute(Slot slot);
    const Held* Find(Slot slot) const;
    // The default an attribute not yet made reads as: the type's, once the attributes are
    // initialised, where the slot has one; else null (zero or an empty text).
    const RK_Value* Fallback(Slot slot) const;

    // Whether InitializeSystemAttributes ran: the attributes not yet made read the type's
    // defaults from then on.
    bool m_defaulted = false;
    int m_unitRow = -1;
    int m_unitCol = -1;
    Held* m_attributes = nullptr; // the attributes made, newest first
};

#pragma GCC visibility pop
