/*
 * Supplies the system defaults of string, real, integer and logical parameters, decides which
 * values they accept, and keeps sets and the arrays over them in step. A parameter takes its
 * defaults from its own class through InitializeSystemAttributes, and its Accept hands the test to
 * Admits or Refusal. A set refreshes its dependent arrays when an assignment has changed its
 * value.
 */
#include "zebexp/parameters.h"
#include "zebexp/parameter_checks.h"

#include "zebexp/arrays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// With init false the attributes are left unset, and the derived class must call
// InitializeSystemAttributes from its own constructor: a virtual call made here would not reach
// its overrides.
RK_STRINGPARAMETER::RK_STRINGPARAMETER(bool init) : RK_VarParam(Kind::Text) {
    if (init) InitializeSystemAttributes();
}

RK_STRINGPARAMETER& RK_STRINGPARAMETER::operator=(const RK_STRINGPARAMETER& other) {
    RK_VarParam::operator=(other);
    m_valid = other.m_valid;
    return *this;
}

// The host's own defaults: an empty value and no restriction.
RK_Value* RK_STRINGPARAMETER::RK_DefaultVALUE() const {
    // One static value serves every string parameter, so it must not be changed through the
    // returned pointer. The other defaults work the same way.
    static RK_Value v("", 0u);
    return &v;
}

RK_Value* RK_STRINGPARAMETER::RK_DefaultVALID() const {
    static RK_Value v(RK_StrSetValue(), 0u);
    return &v;
}

void RK_STRINGPARAMETER::InitializeSystemAttributes() {
    ++m_initialisations;
    m_valid.SetSystemDefault(*RK_DefaultVALID());
    SetSystemDefault(*RK_DefaultVALUE());
}

int RK_STRINGPARAMETER::Accept(const RK_Value& value) {
    return zeb::Admits(*this, value.Text()) ? 0 : -1;
}

// An empty valid set means no restriction, not that nothing is valid.
bool zeb::Admits(const RK_STRINGPARAMETER& parameter, const TXValue& text) {
    const TXValue& valid = parameter.VALID().Text();
    if (valid.SetSize() == 0) return true;
    if (!text.IsSet()) return valid >= text.c_str();
    // A set value is valid when every element is.
    for (const std::string& e : text.Strings())
        if (!(valid >= e.c_str())) return false;
    // Valid values are matched as text, so the integer 12 is looked up as "12". An empty set has
    // no element to refuse and is admitted.
    for (int e : text.Integers())
        if (!(valid >= std::to_string(e).c_str())) return false;
    return true;
}

// The bounds and the value come from the concrete class, which is why the concrete constructors
// make this call.
void RK_NumericParameter::InitializeSystemAttributes() {
    ++m_initialisations;
    m_lower.SetSystemDefault(*RK_DefaultLOWER());
    m_upper.SetSystemDefault(*RK_DefaultUPPER());
    SetSystemDefault(*RK_DefaultVALUE());
}

namespace {

// Six significant digits are for reading only: 2147483647 shows as 2.14748e+09.
std::string Number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

} // namespace

int RK_NumericParameter::Accept(const RK_Value& value) {
    return zeb::Refusal(*this, value.Real()).empty() ? 0 : -1;
}

// Answers the reason for refusing x, or an empty string when x is accepted; Accept relies on that.
// Both bounds are themselves allowed.
std::string zeb::Refusal(const RK_NumericParameter& parameter, double x) {
    auto& p = const_cast<RK_NumericParameter&>(parameter); // its bounds are read, never changed
    const double lower = p.LOWER().Real(), upper = p.UPPER().Real();
    // Tested first because NaN compares false with both bounds and would pass as a real, while for
    // the other kinds it would be reported as not whole.
    if (std::isnan(x)) return "it is not a number";
    if (p.ValueKind() != RK_VarParamProp::Kind::Real && x != std::trunc(x))
        return "it is not a whole number";
    if (x < lower || x > upper)
        return "it lies outside the bounds " + Number(lower) + " to " + Number(upper);
    return "";
}

RK_REALPARAMETER::RK_REALPARAMETER(bool init) : RK_NumericParameter(Kind::Real) {
    if (init) InitializeSystemAttributes();
}
RK_Value* RK_REALPARAMETER::RK_DefaultVALUE() const {
    static RK_Value v(0.0, 0u);
    return &v;
}
RK_Value* RK_REALPARAMETER::RK_DefaultLOWER() const {
    static RK_Value v(-1e20, 0u);
    return &v;
}
RK_Value* RK_REALPARAMETER::RK_DefaultUPPER() const {
    static RK_Value v(1e20, 0u);
    return &v;
}

RK_INTEGERPARAMETER::RK_INTEGERPARAMETER(bool init) : RK_NumericParameter(Kind::Integer) {
    if (init) InitializeSystemAttributes();
}
RK_Value* RK_INTEGERPARAMETER::RK_DefaultVALUE() const {
    static RK_Value v(0, 0u);
    return &v;
}
RK_Value* RK_INTEGERPARAMETER::RK_DefaultLOWER() const {
    // The default range is symmetric, so -2147483648 falls just below it and is refused.
    static RK_Value v(-2147483647, 0u);
    return &v;
}
RK_Value* RK_INTEGERPARAMETER::RK_DefaultUPPER() const {
    static RK_Value v(2147483647, 0u);
    return &v;
}

RK_LOGICALPARAMETER::RK_LOGICALPARAMETER(bool init) : RK_NumericParameter(Kind::Logical) {
    if (init) InitializeSystemAttributes();
}
RK_Value* RK_LOGICALPARAMETER::RK_DefaultVALUE() const {
    static RK_Value v(false, 0u);
    return &v;
}
// With the whole-number test, the bounds 0 and 1 leave just those two values.
RK_Value* RK_LOGICALPARAMETER::RK_DefaultLOWER() const {
    static RK_Value v(0, 0u);
    return &v;
}
RK_Value* RK_LOGICALPARAMETER::RK_DefaultUPPER() const {
    static RK_Value v(1, 0u);
    return &v;
}

// The empty default also fixes the set's kind, which Assign then holds to.
RK_SetBase::RK_SetBase(TXValue empty) : RK_VarParam(Kind::Text) {
    SetSystemDefault(RK_Value(empty, 0u));
}

RK_SetBase::~RK_SetBase() {
    // The list is walked in place, so ForgetSet must not add or remove dependents of this set.
    for (RK_BASE* a : m_dependents) a->ForgetSet(this);
}

// Refuses with -1 a null, a value that is not a set, and a non-empty set of the other kind.
int RK_SetBase::Assign(RK_Value* value) {
    if (!value || !value->Text().IsSet()) return -1;
    if (value->Text().kind() != Value().kind()) {
        if (value->Text().SetSize() > 0) return -1;
        // An empty set of the other kind empties the set, which keeps its own kind: its iterators
        // and arrays read elements of that kind only.
        const bool integers = Value().kind() == TXValue::Kind::IntegerSet;
        // Flags, context and number are carried over, so the replacement ranks as the given value
        // would. The kinds now match, so the call below goes only one level deep.
        RK_Value empty(integers ? TXValue::IntegerSet({}) : TXValue::StringSet({}), value->Flags(),
                       value->Context(), value->Number());
        return Assign(&empty);
    }
    // Kept to tell a real change: assigning an equal set refreshes nothing. The refresh walks a
    // copy of the list, so an array may add or remove itself meanwhile.
    const TXValue before = Value();
    int status = RK_VarParam::Assign(value);
    // Arrays follow their sets at once, so later assignments of the same pass find the elements.
    if (status > 0 && !(before == Value()))
        for (RK_BASE* a : std::vector<RK_BASE*>(m_dependents)) a->Refresh();
    return status;
}

// An array is listed once, so that one change refreshes it once.
void RK_SetBase::AddDependent(RK_BASE* array) {
    if (std::find(m_dependents.begin(), m_dependents.end(), array) == m_dependents.end())
        m_dependents.push_back(array);
}

void RK_SetBase::RemoveDependent(RK_BASE* array) {
    std::erase(m_dependents, array);
}

RK_STRINGSET::RK_STRINGSET(bool) : RK_SetBase(TXValue::StringSet({})) {}

RK_INTEGERSET::RK_INTEGERSET() : RK_SetBase(TXValue::IntegerSet({})) {}
