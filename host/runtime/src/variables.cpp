#include "zebexp/variables.h"

RK_Variable::RK_Variable(Kind kind) : RK_VarParam(kind) {}

RK_Variable::RK_Variable(const RK_Variable& other)
    : RK_VarParam(other), m_spec(other.m_spec), m_derivative() {}

RK_Variable& RK_Variable::operator=(const RK_Variable& other) {
    RK_VarParam::operator=(other);
    m_spec = other.m_spec;
    return *this;
}

RK_Value* RK_Variable::RK_DefaultSPEC() const {
    static RK_Value v(RK_FREE, 0u);
    return &v;
}

void RK_Variable::InitializeSystemAttributes() {
    ++m_initialisations;
    m_spec.SetSystemDefault(*RK_DefaultSPEC());
    InitializeOwnAttributes();
}

RK_REALVARIABLE::RK_REALVARIABLE(bool init) : RK_Variable(Kind::Real) {
    if (init) InitializeSystemAttributes();
}

RK_REALVARIABLE& RK_REALVARIABLE::operator=(const RK_REALVARIABLE& other) {
    RK_Variable::operator=(other);
    m_lower = other.m_lower;
    m_upper = other.m_upper;
    m_record = other.m_record;
    m_scale = other.m_scale;
    m_quantity = other.m_quantity;
    m_baseUnit = other.m_baseUnit;
    m_unitRow = other.m_unitRow;
    m_unitCol = other.m_unitCol;
    return *this;
}

// The host's own attribute defaults, answered for every attribute no variable type defines.
RK_Value* RK_REALVARIABLE::RK_DefaultVALUE() const {
    static RK_Value v(1.0, 0u);
    return &v;
}
RK_Value* RK_REALVARIABLE::RK_DefaultLOWER() const {
    static RK_Value v(-1e20, 0u);
    return &v;
}
RK_Value* RK_REALVARIABLE::RK_DefaultUPPER() const {
    static RK_Value v(1e20, 0u);
    return &v;
}
RK_Value* RK_REALVARIABLE::RK_DefaultPHYSICALQUANTITY() const {
    static RK_Value v("Dimensionless", 0u);
    return &v;
}
RK_Value* RK_REALVARIABLE::RK_DefaultBASEUOMNAME() const {
    static RK_Value v("", 0u);
    return &v;
}
RK_Value* RK_REALVARIABLE::RK_DefaultSCALE() const {
    static RK_Value v(1.0, 0u);
    return &v;
}
RK_Value* RK_REALVARIABLE::RK_DefaultRECORD() const {
    static RK_Value v(false, 0u);
    return &v;
}

void RK_REALVARIABLE::InitializeOwnAttributes() {
    SetSystemDefault(*RK_DefaultVALUE());
    m_lower.SetSystemDefault(*RK_DefaultLOWER());
    m_upper.SetSystemDefault(*RK_DefaultUPPER());
    m_scale.SetSystemDefault(*RK_DefaultSCALE());
    m_quantity.SetSystemDefault(*RK_DefaultPHYSICALQUANTITY());
    m_baseUnit.SetSystemDefault(*RK_DefaultBASEUOMNAME());
    m_record.SetSystemDefault(*RK_DefaultRECORD());
    // The host keeps the unit-table position as the type hands it over.
    m_unitRow = RK_PQRow();
    m_unitCol = RK_PQCol();
}
