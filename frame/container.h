#pragma once
// The generic container protocol. A container type lists its members, names its hooks in one
// line, and leaves every protocol member to the frame:
//
//   class TOLVANE_EXPORT RK_WORKSTREAM : public RK_GENERICSTREAM {
//   public:
//       RK_WORKPORT IN_WS;
//       ...
//       TOLVANE_TYPE(RK_WORKSTREAM, RK_GENERICSTREAM, "Model WORKSTREAM\t2006.5", Members,
//                    Assignments, Equations);
//   };
//   TOLVANE_EXTERN_WRAPPERS(RK_WORKSTREAM)        // in the header, after the class
//   TOLVANE_DEFINE_ROOT(WORKSTREAM);              // in the .cpp: TOLVANE_DEFINE(RK_T) for a
//                                                 // type the host does not create by name
//
// The hooks, each optional, each declared by naming it in TOLVANE_TYPE and defined by the type:
//   Members(tolvane::Members& m)          registration, in declaration order (members.h)
//   Dims()                                binds arrays to their sets
//   IndexSets(tolvane::Assignments& a)    internal index sets, computed in both passes
//   Assignments(tolvane::Assignments& a)  the assignment statements, once, in the first pass
//   Equations(tolvane::Model& m)          each equation once (engine/model.h)
// A hook belongs to its class level: a level runs its own hooks only, never a base's again. A
// name that is not a hook does not compile, and a hook written without being named in
// TOLVANE_TYPE is refused at compile time.
//
// Global links come with one line of their own (types/parameters/holder_links.h); the protocol
// registers them before the members and assigns their library defaults before the assignments.
//
// The frame calls the base level first (SetDims last), hands the base `context - 1`, keeps the
// level's group base and counts after the type's members, and works on every base kind: the
// generic bases, another container type of the library, and the task base, whose type has no
// base construction, no base registration and asks no base in the derivation test. All protocol
// members are defined in the class, so a class template is a type like any other.
#include "frame/assignments.h"
#include "frame/builtins.h"
#include "frame/engine/level.h"
#include "frame/export.h"
#include "frame/members.h"
#include "frame/root_type.h"
#include "types/parameters/parameter_type.h"

#include <string>
#include <type_traits>
#include <typeinfo>

namespace tolvane {

namespace hook {
enum : unsigned {
    kMembers = 1u << 0,
    kDims = 1u << 1,
    kIndexSets = 1u << 2,
    kAssignments = 1u << 3,
    kEquations = 1u << 4,
};
} // namespace hook

namespace detail {
template <bool... Flag> struct BaseFlags {};
// A base that takes an initialisation flag is built with false (Construct runs once, from the
// most-derived type); the task base has only a default constructor.
template <class B>
using BaseConstruction =
    std::conditional_t<std::is_constructible_v<B, bool>, BaseFlags<false>, BaseFlags<>>;

template <class P> struct MemberOf {};
template <class C, class F> struct MemberOf<F C::*> { using type = C; };

// The modelling name that failure messages give: the container id up to its release.
inline std::string TypeName(const char* id) {
    const std::string text = id;
    return text.substr(0, text.find('\t'));
}
} // namespace detail

// Whether class level T itself declares the member NAME (a base's does not count); a member of
// that name on T with another signature than SIGNATURE is refused.
#define TOLVANE_OWN_MEMBER_(NAME, SIGNATURE)                                                       \
    static constexpr bool Own##NAME() {                                                            \
        if constexpr (requires { &T::NAME; }) {                                                    \
            if constexpr (std::is_same_v<typename detail::MemberOf<decltype(&T::NAME)>::type,      \
                                         T>) {                                                     \
                static_assert(std::is_same_v<decltype(&T::NAME), SIGNATURE>,                       \
                              "the hook " #NAME " has another signature than the protocol's");     \
                return true;                                                                       \
            }                                                                                      \
        }                                                                                          \
        return false;                                                                              \
    }

// The hooks that class level T itself defines, found by name; a type's TOLVANE_TYPE line makes
// this scan its friend.
template <class T> struct HookScan {
    TOLVANE_OWN_MEMBER_(Members, void (T::*)(tolvane::Members&))
    TOLVANE_OWN_MEMBER_(Dims, void (T::*)())
    TOLVANE_OWN_MEMBER_(IndexSets, void (T::*)(tolvane::Assignments&))
    TOLVANE_OWN_MEMBER_(Assignments, void (T::*)(tolvane::Assignments&))
    TOLVANE_OWN_MEMBER_(Equations, void (T::*)(Model&))
    TOLVANE_OWN_MEMBER_(RK_RegisterLinks, void (T::*)(tolvane::Members&))

    // The hooks, as the bits of tolvane::hook.
    static constexpr unsigned kHooks =
        (OwnMembers() ? hook::kMembers : 0u) | (OwnDims() ? hook::kDims : 0u) |
        (OwnIndexSets() ? hook::kIndexSets : 0u) | (OwnAssignments() ? hook::kAssignments : 0u) |
        (OwnEquations() ? hook::kEquations : 0u);
    // The level declares global links of its own.
    static constexpr bool kLinks = OwnRK_RegisterLinks();
};

#undef TOLVANE_OWN_MEMBER_

// The protocol members of every container type, from its hooks.
template <class T> struct Protocol {
    using B = typename T::RK_Base;

    static constexpr unsigned kHooks = T::RK_kHooks;
    // A hook written by hand but not named in TOLVANE_TYPE would never run.
    static_assert(kHooks == HookScan<T>::kHooks,
                  "a hook of this type is not named in its TOLVANE_TYPE line");

    static constexpr bool kMembers = (kHooks & hook::kMembers) != 0;
    static constexpr bool kDims = (kHooks & hook::kDims) != 0;
    static constexpr bool kIndexSets = (kHooks & hook::kIndexSets) != 0;
    static constexpr bool kAssigns = (kHooks & hook::kAssignments) != 0;
    static constexpr bool kDeclares = (kHooks & hook::kEquations) != 0;
    static constexpr bool kLinks = HookScan<T>::kLinks;
    static constexpr bool kTask = std::is_same_v<B, RK_TaskTypeEx>;

    static void Construct(T& t) {
        if constexpr (requires { t.B::Construct(); }) t.B::Construct();
        if constexpr (kLinks || kMembers) {
            tolvane::Members m(t);
            if constexpr (kLinks) t.RK_RegisterLinks(m);
            if constexpr (kMembers) t.Members(m);
        }
    }

    static void SetDims(T& t) {
        if constexpr (kDims) t.Dims();
        t.B::SetDims();
    }

    static bool DerivesFrom(T& t, const char* id) {
        if (ZebCompareCI(id, T::RK_ContainerId()) == 0) return true;
        if constexpr (kTask)
            return false;
        else
            return t.B::ContainerDerivesFrom(id);
    }

    static long ExecuteAssignments(T& t, int context, int flags) {
        const long result = t.B::ExecuteAssignments(context - 1, flags);
        tolvane::Assignments a(t, detail::TypeName(T::RK_ContainerId()).c_str(), context, flags);
        if constexpr (kLinks) t.RK_AssignLinks(a);
        const int first = a.Next();
        for (int pass = 0; pass <= 1; ++pass) {
            a.SetPass(pass);
            a.number(first);
            if constexpr (kIndexSets) t.IndexSets(a);
            if (pass == 1) break;
            if constexpr (kAssigns) t.Assignments(a);
        }
        if (result < 0) return result;
        const long status = a.Status();
        return status < 0 ? status : result;
    }

    static int SetUpEquations(T& t) {
        const int n = t.B::SetUpEquations();
        // A class derived from the type may override its evaluations: the levels offer their
        // groups alone only to an object of the type itself, whose last level set up is this.
        t.PermitGroupOffers(typeid(t) == typeid(T));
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

// The hooks a type names in TOLVANE_TYPE, each declared with the protocol's signature. They are
// the library's internals, hidden although their class is exported.
#define TOLVANE_HIDDEN_HOOK_(...)                                                                  \
    TOLVANE_HIDDEN_BEGIN TOLVANE_HIDDEN __VA_ARGS__;                                               \
    TOLVANE_HIDDEN_END
#define TOLVANE_HOOK_DECLARE_Members TOLVANE_HIDDEN_HOOK_(void Members(::tolvane::Members& m))
#define TOLVANE_HOOK_DECLARE_Dims TOLVANE_HIDDEN_HOOK_(void Dims())
#define TOLVANE_HOOK_DECLARE_IndexSets                                                             \
    TOLVANE_HIDDEN_HOOK_(void IndexSets(::tolvane::Assignments& a))
#define TOLVANE_HOOK_DECLARE_Assignments                                                           \
    TOLVANE_HIDDEN_HOOK_(void Assignments(::tolvane::Assignments& a))
#define TOLVANE_HOOK_DECLARE_Equations TOLVANE_HIDDEN_HOOK_(void Equations(::tolvane::Model& m))
#define TOLVANE_HOOK_DECLARE_(NAME) TOLVANE_HOOK_DECLARE_##NAME
#define TOLVANE_HOOK_BIT_(NAME) | ::tolvane::hook::k##NAME

#define TOLVANE_HOOK_COUNT_(_1, _2, _3, _4, _5, N, ...) N
#define TOLVANE_HOOK_EACH_0(X)
#define TOLVANE_HOOK_EACH_1(X, a) X(a)
#define TOLVANE_HOOK_EACH_2(X, a, ...) X(a) TOLVANE_HOOK_EACH_1(X, __VA_ARGS__)
#define TOLVANE_HOOK_EACH_3(X, a, ...) X(a) TOLVANE_HOOK_EACH_2(X, __VA_ARGS__)
#define TOLVANE_HOOK_EACH_4(X, a, ...) X(a) TOLVANE_HOOK_EACH_3(X, __VA_ARGS__)
#define TOLVANE_HOOK_EACH_5(X, a, ...) X(a) TOLVANE_HOOK_EACH_4(X, __VA_ARGS__)
#define TOLVANE_HOOK_EACH_N_(N) TOLVANE_HOOK_EACH_##N
#define TOLVANE_HOOK_EACH_(N) TOLVANE_HOOK_EACH_N_(N)
#define TOLVANE_HOOK_EACH(X, ...)                                                                  \
    TOLVANE_HOOK_EACH_(TOLVANE_HOOK_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 5, 4, 3, 2, 1, 0))           \
    (X __VA_OPT__(, ) __VA_ARGS__)

// In the class, after the members: the type, its base, its container id, then the hooks it
// defines, by name (Members, Dims, IndexSets, Assignments, Equations).
#define TOLVANE_TYPE(T, B, ID, ...)                                                                \
public:                                                                                            \
    explicit T(bool initialise = true)                                                             \
        : T(initialise, ::tolvane::detail::BaseConstruction<B>{}) {}                               \
    ~T() override = default;                                                                       \
    void Construct() {                                                                             \
        ::tolvane::Protocol<T>::Construct(*this);                                                  \
    }                                                                                              \
    void SetDims() override {                                                                      \
        ::tolvane::Protocol<T>::SetDims(*this);                                                    \
    }                                                                                              \
    const char* RK_DefaultDESCRIPTION() const override {                                           \
        return RK_ContainerId();                                                                   \
    }                                                                                              \
    bool ContainerDerivesFrom(const char* id) override {                                           \
        return ::tolvane::Protocol<T>::DerivesFrom(*this, id);                                     \
    }                                                                                              \
    int JacPattern(int*& rows, int*& cols, RK_EquationType** equations) override {                 \
        return ::tolvane::Protocol<T>::JacPattern(*this, rows, cols, equations);                   \
    }                                                                                              \
    int Jacobian(double* values, int group, int offset) override {                                 \
        return ::tolvane::Protocol<T>::Jacobian(*this, values, group, offset);                     \
    }                                                                                              \
    int Residuals(double* residuals, int group, int offset) override {                             \
        return ::tolvane::Protocol<T>::Residuals(*this, residuals, group, offset);                 \
    }                                                                                              \
    long ExecuteAssignments(int context, int flags) override {                                     \
        return ::tolvane::Protocol<T>::ExecuteAssignments(*this, context, flags);                  \
    }                                                                                              \
    int SetUpEquations() override {                                                                \
        return ::tolvane::Protocol<T>::SetUpEquations(*this);                                      \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    template <bool... Flag>                                                                        \
    T(bool initialise, ::tolvane::detail::BaseFlags<Flag...>) : B(Flag...) {                       \
        if (initialise) Construct();                                                               \
    }                                                                                              \
    static constexpr unsigned RK_kHooks = 0u TOLVANE_HOOK_EACH(TOLVANE_HOOK_BIT_, __VA_ARGS__);    \
    TOLVANE_HOOK_EACH(TOLVANE_HOOK_DECLARE_, __VA_ARGS__)                                          \
public:                                                                                            \
    using RK_Base = B;                                                                             \
    T(const T&) = delete;                                                                          \
    T& operator=(const T&) = default;                                                              \
    T& operator*() {                                                                               \
        return *this;                                                                              \
    }                                                                                              \
    static const char* RK_ContainerId() {                                                          \
        return ID;                                                                                 \
    }                                                                                              \
    const ::tolvane::EquationLevel& Level() const {                                                \
        return m_level;                                                                            \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    friend struct ::tolvane::Protocol<T>;                                                          \
    friend struct ::tolvane::HookScan<T>;                                                          \
    ::tolvane::EquationLevel m_level

// In the type's .cpp, at global scope: its external and replaceable wrappers; for a root type,
// also the exports by which the host creates it (root_type.h).
#define TOLVANE_DEFINE(T) TOLVANE_INSTANTIATE_WRAPPERS(T) static_assert(true)
#define TOLVANE_DEFINE_ROOT(NAME)                                                                  \
    TOLVANE_INSTANTIATE_WRAPPERS(RK_##NAME)                                                        \
    TOLVANE_ROOT_TYPE(NAME)
