#include "zebexp/procedures.h"
#include "zebexp/recorder.h"
#include "zebexp/variables.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

ConstProcValue& ConstProcValue::operator=(int value) {
    m_kind = Kind::Integer;
    m_integer = value;
    m_text[0] = '\0';
    return *this;
}

ConstProcValue& ConstProcValue::operator=(double value) {
    m_kind = Kind::Real;
    m_real = value;
    m_text[0] = '\0';
    return *this;
}

// Texts longer than a string field are cut to it: no routine reads more.
ConstProcValue& ConstProcValue::operator=(const char* value) {
    m_kind = Kind::Text;
    const std::size_t n = value ? strnlen(value, RK_STRING_FIELD) : 0;
    std::memcpy(m_text, value, n);
    m_text[n] = '\0';
    return *this;
}

int ConstProcValue::Integer() const {
    return m_kind == Kind::Real ? zeb::SaturatingInt(m_real) : m_integer;
}

double ConstProcValue::Real() const {
    return m_kind == Kind::Real ? m_real : m_integer;
}

RK_ProcedureEquationType::RK_ProcedureEquationType(RK_ProcedureType* procedure, int element, int id,
                                                   RK_ModelType* model, const char* label, int row,
                                                   int flag, const char* name)
    : RK_EquationType((std::string(label ? label : "") + (name ? name : "")).c_str()),
      m_procedure(procedure), m_element(element), m_id(id), m_model(model), m_row(row),
      m_flag(flag) {}

namespace zeb {

namespace {
std::string Text(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

std::string Text(const char* x) {
    return x ? x : "";
}

// The flags word of values the solver writes into its variables.
constexpr unsigned kSolverValueFlags = 0x3e800000u;

// The value's text is made only while recording: every procedure call of an evaluation writes
// its outputs, and formatting each cost a third of a flowsheet's Jacobian evaluation.
template <class T> void RecordWrite(const char* op, RK_VarParam& v, const T& value) {
    if (IsRecording()) Record(op, &v, &v, {PathOf(&v), Text(value)});
}

} // namespace

bool IsSolverVariable(const RK_VarParam& v) {
    const auto* variable = dynamic_cast<const RK_Variable*>(&v);
    return variable && !v.IsDerivative() && variable->CurrSpec() != RK_FIXED;
}

bool IsDefaultAssignment(const RK_VarParam& v) {
    return !v.IsUserSet() && v.AssignmentCount() == 0;
}

void SetCurrentValue(RK_VarParam& v, double x) {
    RecordWrite("SetCurrentValue", v, x);
    *v.RealCell() = x;
}

// A text has no cell of its own to write: it is assigned at the rank it already has.
void SetCurrentValue(RK_VarParam& v, const char* x) {
    RecordWrite("SetCurrentValue", v, x);
    RK_Value value(x, v.IsUserSet() ? RK_Value::kUserFlag : kSolverValueFlags, v.AssignedContext());
    v.Assign(&value);
}

void AssignSolverValue(RK_VarParam& v, double x) {
    RK_Value value(x, kSolverValueFlags, v.AssignedContext() > 0 ? v.AssignedContext() : 0);
    v.Assign(&value);
}

void AssignSolverValue(RK_VarParam& v, const char* x) {
    RK_Value value(x, kSolverValueFlags, v.AssignedContext() > 0 ? v.AssignedContext() : 0);
    v.Assign(&value);
}

int SaturatingInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

int IntegerValue(const RK_VarParam& v) {
    return SaturatingInt(v.Real());
}

// Read at every step of a solve and of a differencing: the real variable is told by its own
// answer rather than by a cast.
double LowerBound(const RK_VarParam& v) {
    if (!v.IsRealVariable()) return -DBL_MAX;
    return static_cast<const RK_REALVARIABLE&>(v).AttributeReal(RK_REALVARIABLE::kLower);
}

double UpperBound(const RK_VarParam& v) {
    if (!v.IsRealVariable()) return DBL_MAX;
    return static_cast<const RK_REALVARIABLE&>(v).AttributeReal(RK_REALVARIABLE::kUpper);
}

} // namespace zeb
