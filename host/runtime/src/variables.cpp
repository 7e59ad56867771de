#include "zebexp/variables.h"

#include <cstddef>
#include <new>

// Named, not anonymous: a class of the header's derives from it, and a unity build compiles this
// file as an included one.
namespace zeb::variables {

// An object an accessor makes on first use. The accessor answers a reference, so it has no way to
// report a failure: the object comes from the process heap, not from the host allocator, whose
// failures its callers see and handle.
template <class T> class OnDemand : public T {
public:
    using T::T;
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p) { ::operator delete(p); }
};

} // namespace zeb::variables

using zeb::variables::OnDemand;

RK_Variable::RK_Variable(Kind kind) : RK_VarParam(kind) {}

RK_Variable::RK_Variable(const RK_Variable& other) : RK_VarParam(other), m_spec(other.m_spec) {}

RK_Variable& RK_Variable::operator=(const RK_Variable& other) {
    RK_VarParam::operator=(other);
    m_spec = other.m_spec;
    return *this;
}

RK_Variable::~RK_Variable() {
    if (m_derivativeMade) delete m_derivative;
}

RK_Derivative& RK_Variable::DERIVATIVE() {
    if (!m_derivativeMade) {
        double* cell = m_derivativeCell;
        m_derivative = new OnDemand<RK_Derivative>();
        m_derivativeMade = true;
        if (cell) m_derivative->ShareRealCell(cell);
    }
    return *m_derivative;
}

void RK_Variable::ShareDerivativeCell(double* cell) {
    if (m_derivativeMade)
        m_derivative->ShareRealCell(cell);
    else
        m_derivativeCell = cell;
}

double* RK_Variable::SharedDerivativeCell() const {
    if (!m_derivativeMade) return m_derivativeCell;
    return m_derivative->SharesRealCell() ? m_derivative->RealCell() : nullptr;
}

double RK_Variable::DerivativeValue() const {
    if (m_derivativeMade) return m_derivative->fv();
    return m_derivativeCell ? *m_derivativeCell : 0.0;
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

namespace {

// The attributes of a real variable: the kind of value each holds, the default-attribute function
// that initialises it (none for the connection flags, which keep their zero), and whether a copy
// assignment of the variable copies it.
struct SlotRow {
    RK_VarParamProp::Kind kind;
    RK_Value* (RK_REALVARIABLE::*fallback)() const;
    bool copied;
};

using Kind = RK_VarParamProp::Kind;
constexpr SlotRow kSlotRows[RK_REALVARIABLE::kSlots] = {
    {Kind::Real, &RK_REALVARIABLE::RK_DefaultLOWER, true},
    {Kind::Real, &RK_REALVARIABLE::RK_DefaultUPPER, true},
    {Kind::Logical, &RK_REALVARIABLE::RK_DefaultRECORD, true},
    {Kind::Real, &RK_REALVARIABLE::RK_DefaultSCALE, true},
    {Kind::Text, &RK_REALVARIABLE::RK_DefaultPHYSICALQUANTITY, true},
    {Kind::Text, &RK_REALVARIABLE::RK_DefaultBASEUOMNAME, true},
    {Kind::Logical, nullptr, false},
    {Kind::Logical, nullptr, false},
    {Kind::Logical, nullptr, false},
};

const TXValue& NoText() {
    static const TXValue none;
    return none;
}

// What SetSystemDefault stores from a default: its text, or else its number.
double RealOf(const RK_Value* fallback) {
    return fallback && fallback->kind() != RK_Value::Kind::Text ? fallback->Real() : 0.0;
}

const TXValue& TextOf(const RK_Value* fallback) {
    return fallback && fallback->kind() == RK_Value::Kind::Text ? fallback->Text() : NoText();
}

} // namespace

struct RK_REALVARIABLE::Held final : OnDemand<RK_VarParamProp> {
    Held(Slot s, Held* n) : OnDemand<RK_VarParamProp>(kSlotRows[s].kind), slot(s), next(n) {}
    Held(const Held& other, Held* n)
        : OnDemand<RK_VarParamProp>(other), slot(other.slot), next(n) {}
    Slot slot;
    Held* next;
};

RK_REALVARIABLE::RK_REALVARIABLE(bool init) : RK_Variable(Kind::Real) {
    if (init) InitializeSystemAttributes();
}

// A copy holds every attribute its original reads, made or not: the copy's own type, which may be
// a base of the original's, may default otherwise.
RK_REALVARIABLE::RK_REALVARIABLE(const RK_REALVARIABLE& other)
    : RK_Variable(other), m_unitRow(other.m_unitRow), m_unitCol(other.m_unitCol) {
    for (int s = 0; s < kSlots; ++s) {
        const Slot slot = static_cast<Slot>(s);
        if (const Held* made = other.Find(slot))
            m_attributes = new Held(*made, m_attributes);
        else if (const RK_Value* fallback = other.Fallback(slot))
            (m_attributes = new Held(slot, m_attributes))->SetSystemDefault(*fallback);
    }
}

RK_REALVARIABLE::~RK_REALVARIABLE() {
    while (Held* made = m_attributes) {
        m_attributes = made->next;
        delete made;
    }
}

RK_REALVARIABLE& RK_REALVARIABLE::operator=(const RK_REALVARIABLE& other) {
    RK_Variable::operator=(other);
    for (int s = 0; s < kSlots; ++s) {
        const Slot slot = static_cast<Slot>(s);
        if (!kSlotRows[s].copied || this == &other) continue;
        const Held* from = other.Find(slot);
        if (from) {
            Attribute(slot) = *from;
            continue;
        }
        // The original's attribute as it reads; nothing is made where this one reads the same.
        Held read(slot, nullptr);
        if (const RK_Value* fallback = other.Fallback(slot)) read.SetSystemDefault(*fallback);
        const Held* to = Find(slot);
        if (!to && AttributeReal(slot) == read.Real() && AttributeText(slot) == read.Text())
            continue;
        Attribute(slot) = read;
    }
    m_unitRow = other.m_unitRow;
    m_unitCol = other.m_unitCol;
    return *this;
}

const RK_REALVARIABLE::Held* RK_REALVARIABLE::Find(Slot slot) const {
    for (const Held* made = m_attributes; made; made = made->next)
        if (made->slot == slot) return made;
    return nullptr;
}

const RK_Value* RK_REALVARIABLE::Fallback(Slot slot) const {
    const auto fallback = kSlotRows[slot].fallback;
    return m_defaulted && fallback ? (this->*fallback)() : nullptr;
}

RK_VarParamProp& RK_REALVARIABLE::Attribute(Slot slot) {
    if (const Held* made = Find(slot)) return *const_cast<Held*>(made);
    m_attributes = new Held(slot, m_attributes);
    if (const RK_Value* fallback = Fallback(slot)) m_attributes->SetSystemDefault(*fallback);
    return *m_attributes;
}

double RK_REALVARIABLE::AttributeReal(Slot slot) const {
    const Held* made = Find(slot);
    return made ? made->Real() : RealOf(Fallback(slot));
}

const TXValue& RK_REALVARIABLE::AttributeText(Slot slot) const {
    const Held* made = Find(slot);
    return made ? made->Text() : TextOf(Fallback(slot));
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
    m_defaulted = true;
    for (Held* made = m_attributes; made; made = made->next)
        if (const RK_Value* fallback = Fallback(made->slot)) made->SetSystemDefault(*fallback);
    // The host keeps the unit-table position as the type hands it over.
    m_unitRow = RK_PQRow();
    m_unitCol = RK_PQCol();
}
