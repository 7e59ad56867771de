#pragma once
// The generic container protocol. A container type lists its members, writes its hooks and
// leaves every protocol member to the frame:
//
//   class TOLVANE_EXPORT RK_WORKSTREAM : public RK_GENERICSTREAM {
//   public:
//       RK_WORKPORT IN_WS;
//       ...
//       TOLVANE_CONTAINER(RK_WORKSTREAM, RK_GENERICSTREAM, "Model WORKSTREAM\t2006.5");
//   private:
//       void Members(tolvane::Members& m);        // registration, in declaration order
//       void Assignments(tolvane::Assignments& a);
//       void Equations(tolvane::Model& m);        // each equation once
//   };
//   TOLVANE_CONTAINER_DEFINE(RK_WORKSTREAM);       // in the type's .cpp
//   TOLVANE_CONTAINER_WRAPPERS(RK_WORKSTREAM);
//
// Hooks, each optional: `Members(tolvane::Members&)`, `Dims()` (binds arrays to their sets),
// `GlobalLinks(tolvane::Assignments&)`, `IndexSets(tolvane::Assignments&)` (internal index sets,
// computed in both passes), `Assignments(tolvane::Assignments&)` (once, in the first pass) and
// `Equations(tolvane::Model&)`. The frame calls the base level first (SetDims last), hands the
// base `context - 1`, and keeps the level's group base and counts after the type's members.
#include "frame/builtins.h"
#include "frame/engine/level.h"
#include "types/variables/wrappers.h"

#include <string>

namespace tolvane {

// Registration of a type's members as properties of the container, in declaration order.
class Members {
public:
    explicit Members(RK_Containable& owner) : m_owner(owner) {}

    // Each kind of member (variable, parameter, port, array, external, virtual, global link)
    // registers through its own AddProperty; the last argument is always false.
    template <class M>
    RK_Type* add(M& member, const char* name, const char* description = nullptr,
                 RK_Direction direction = 0) {
        return member.AddProperty(&m_owner, name, description, direction, false);
    }
    // An internal index set, registered right before its array as "RK_<array>_SET<dimension>".
    RK_Type* indexSet(RK_SetBase& set, const char* array, int dimension) {
        const std::string name = "RK_" + std::string(array) + "_SET" + std::to_string(dimension);
        return set.AddProperty(&m_owner, name.c_str(), nullptr, 0, false);
    }

private:
    RK_Containable& m_owner;
};

// The values a class level hands the host: each an RK_Value(value, flags, context, number), the
// number running per level over global links, index sets and assignments. A statement in a
// branch not taken still uses up its number: the branch taken says where numbering resumes with
// `number(n)`. Statuses of Assign are not examined.
class Assignments {
public:
    Assignments(RK_Container& container, int context, int flags)
        : m_container(container), m_context(context), m_flags(flags) {}

    template <class V> void operator()(RK_VarParamProp& target, V value) {
        RK_Value v(value, static_cast<unsigned>(m_flags), m_context, Take());
        target.Assign(&v);
    }
    // An internal index set, in the current pass.
    void indexSet(RK_SetBase& set, const RK_SetValue& value) {
        RK_Value v(value, static_cast<unsigned>(m_flags), m_context, Take());
        m_container.InitialiseInternalIndexSet(set, &v, m_pass);
    }
    // One assignment statement over a set: one number for all its elements.
    template <class F> void each(const TXValue& set, F&& body) {
        const int number = Take();
        m_fixed = number;
        if constexpr (std::is_invocable_v<F, const char*>) {
            for (const auto& e : set.Strings()) body(e.c_str());
        } else {
            for (int e : set.Integers()) body(e);
        }
        m_fixed = 0;
    }
    template <class F> void each(const RK_SetBase& set, F&& body) { each(set.Value(), body); }

    void number(int next) { m_next = next; }
    int Next() const { return m_next; }
    int Pass() const { return m_pass; }
    void SetPass(int pass) { m_pass = pass; }

private:
    int Take() { return m_fixed ? m_fixed : m_next++; }

    RK_Container& m_container;
    int m_context;
    int m_flags;
    int m_next = 1;
    int m_fixed = 0;
    int m_pass = 0;
};

// The protocol members of every container type, from its hooks.
template <class T> struct Protocol {
    using B = typename T::RK_Base;

    static void Construct(T& t) {
        if constexpr (requires { t.B::Construct(); }) t.B::Construct();
        if constexpr (requires(Members & m) { t.Members(m); }) {
            Members m(t);
            t.Members(m);
        }
    }

    static void SetDims(T& t) {
        if constexpr (requires { t.Dims(); }) t.Dims();
        t.B::SetDims();
    }

    static bool DerivesFrom(T& t, const char* id) {
        return ZebCompareCI(id, T::RK_ContainerId()) == 0 || t.B::ContainerDerivesFrom(id);
    }

    static long ExecuteAssignments(T& t, int context, int flags) {
        const long result = t.B::ExecuteAssignments(context - 1, flags);
        Assignments a(t, context, flags);
        if constexpr (requires { t.GlobalLinks(a); }) t.GlobalLinks(a);
        const int first = a.Next();
        for (int pass = 0; pass <= 1; ++pass) {
            a.SetPass(pass);
            a.number(first);
            if constexpr (requires { t.IndexSets(a); }) t.IndexSets(a);
            if (pass == 1) break;
            if constexpr (requires { t.Assignments(a); }) t.Assignments(a);
        }
        return result;
    }

    static constexpr bool kDeclares = requires(T & t, Model& m) { t.Equations(m); };

    static int SetUpEquations(T& t) {
        const int n = t.B::SetUpEquations();
        if constexpr (kDeclares)
            return t.m_level.SetUp(
                t, n, &t, [](void* self, Model& m) { static_cast<T*>(self)->Equations(m); });
        else
            return t.m_level.SetUp(t, n, &t, nullptr);
    }

    static int JacPattern(T& t, int*& rows, int*& cols, RK_EquationType** equations) {
        static_cast<RK_ModelExtensions&>(t).ResetExpressions();
        const int count = t.B::JacPattern(rows, cols, equations);
        return t.m_level.Pattern(t, count, rows, cols);
    }

    static int Residuals(T& t, double* residuals, int group, int offset) {
        const int at = t.B::Residuals(residuals, group, offset);
        return t.m_level.Residuals(t, kDeclares, residuals, group, at);
    }

    static int Jacobian(T& t, double* values, int group, int offset) {
        const int at = t.B::Jacobian(values, group, offset);
        return t.m_level.Jacobian(t, kDeclares, values, group, at);
    }
};

} // namespace tolvane

// In the class, after the members: the protocol members and the level's bookkeeping.
#define TOLVANE_CONTAINER(T, B, ID)                                                                \
public:                                                                                            \
    using RK_Base = B;                                                                             \
    explicit T(bool initialise = true);                                                            \
    T(const T&) = delete;                                                                          \
    T& operator=(const T&) = default;                                                              \
    ~T() override;                                                                                 \
    T& operator*() {                                                                               \
        return *this;                                                                              \
    }                                                                                              \
    static const char* RK_ContainerId() {                                                          \
        return ID;                                                                                 \
    }                                                                                              \
    void Construct();                                                                              \
    void SetDims() override;                                                                       \
    const char* RK_DefaultDESCRIPTION() const override;                                            \
    bool ContainerDerivesFrom(const char* id) override;                                            \
    int JacPattern(int*& rows, int*& cols, RK_EquationType** equations) override;                  \
    int Jacobian(double* values, int group, int offset) override;                                  \
    int Residuals(double* residuals, int group, int offset) override;                              \
    long ExecuteAssignments(int context, int flags) override;                                      \
    int SetUpEquations() override;                                                                 \
    const tolvane::EquationLevel& Level() const {                                                  \
        return m_level;                                                                            \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    friend struct tolvane::Protocol<T>;                                                            \
    tolvane::EquationLevel m_level

// In the type's .cpp: the protocol members.
#define TOLVANE_CONTAINER_DEFINE(T)                                                                \
    T::T(bool initialise) : RK_Base(false) {                                                       \
        if (initialise) Construct();                                                               \
    }                                                                                              \
    T::~T() = default;                                                                             \
    void T::Construct() {                                                                          \
        tolvane::Protocol<T>::Construct(*this);                                                    \
    }                                                                                              \
    void T::SetDims() {                                                                            \
        tolvane::Protocol<T>::SetDims(*this);                                                      \
    }                                                                                              \
    const char* T::RK_DefaultDESCRIPTION() const {                                                 \
        return RK_ContainerId();                                                                   \
    }                                                                                              \
    bool T::ContainerDerivesFrom(const char* id) {                                                 \
        return tolvane::Protocol<T>::DerivesFrom(*this, id);                                       \
    }                                                                                              \
    int T::JacPattern(int*& rows, int*& cols, RK_EquationType** equations) {                       \
        return tolvane::Protocol<T>::JacPattern(*this, rows, cols, equations);                     \
    }                                                                                              \
    int T::Jacobian(double* values, int group, int offset) {                                       \
        return tolvane::Protocol<T>::Jacobian(*this, values, group, offset);                       \
    }                                                                                              \
    int T::Residuals(double* residuals, int group, int offset) {                                   \
        return tolvane::Protocol<T>::Residuals(*this, residuals, group, offset);                   \
    }                                                                                              \
    long T::ExecuteAssignments(int context, int flags) {                                           \
        return tolvane::Protocol<T>::ExecuteAssignments(*this, context, flags);                    \
    }                                                                                              \
    int T::SetUpEquations() {                                                                      \
        return tolvane::Protocol<T>::SetUpEquations(*this);                                        \
    }                                                                                              \
    static_assert(true)

// At global scope in the type's .cpp: the type's external and replaceable wrappers.
#define TOLVANE_CONTAINER_WRAPPERS(T)                                                              \
    template class RK_External<T>;                                                                 \
    template class RK_Virtual<T>
