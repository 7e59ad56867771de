#pragma once
// The expression language of equation declarations. A type's Equations member writes each row as
// an ordinary C++ expression over its members: `W - IN_WS.W`, `sqr(T) * 2.0`,
// `sum(COMPS, [&](const char* c) { return Z(c) * K(c); })`. Operands are variables and
// parameters (their occurrences become pattern entries), time derivatives (`der(X)`), and numeric
// constants: an `int` is submitted as an integer constant and a `double` as a real one. A
// constant that C++ computes, as `1.0 / 3600`, is submitted folded; `k(1.0) / 3600` keeps the
// operator in the submitted row.
//
// Two operands belong to conditions and loops: `text("Yes")` is a text constant, compared with
// a string parameter (`text("Yes") == PVCLIPPING`, without regard to case when the condition is
// evaluated), and `element(k)` is the current element k of an enclosing loop over an integer
// set used as a number: a term of its own with a pattern entry and a derivative value, unlike
// the integer constant `k`.
//
// Expressions are built only while the engine runs a declaration (SetUpEquations); using one
// elsewhere is a checked failure.
//
// Every expression is also typed by its shape (Typed<shape::...>, an Expr): a row statement of a
// known shape gets native kernels compiled with the type (kernel.h). An expression held as a
// plain Expr has lost its shape; its rows are interpreted, with the same values.
#include "frame/vocabulary/sets.h"
#include "zebexp/equations.h"
#include "zebexp/parameters.h"

#include <concepts>
#include <type_traits>
#include <vector>

namespace tolvane {

// A node of the declaration being built.
class Expr {
public:
    explicit Expr(int node) : m_node(node) {}
    int Node() const { return m_node; }

private:
    int m_node;
};

namespace shape {
struct Leaf;
struct Constant;
struct Opaque;
template <int Op, class A> struct Unary;
template <int Op, class A, class B> struct Binary;
template <int Op, class T> struct Over;
} // namespace shape

// An expression of shape S.
template <class S> class Typed : public Expr {
public:
    explicit Typed(Expr e) : Expr(e) {}
};

template <class T>
concept ExprOperand = std::is_base_of_v<RK_VarParam, std::remove_cvref_t<T>> &&
    !std::is_base_of_v<RK_SetBase, std::remove_cvref_t<T>>;
template <class T>
concept ExprLike = ExprOperand<T> || std::is_base_of_v<Expr, std::remove_cvref_t<T>>;
template <class T>
concept ExprArg = ExprLike<T> ||
    (std::is_arithmetic_v<std::remove_cvref_t<T>> && !std::same_as<std::remove_cvref_t<T>, bool>);
// An expression already built (not a bare operand or number).
template <class T>
concept ExprNode = std::is_base_of_v<Expr, std::remove_cvref_t<T>>;
// At least one side must be an expression, so that plain arithmetic stays plain.
template <class A, class B>
concept ExprPair = ExprArg<A> && ExprArg<B> &&(ExprLike<A> || ExprLike<B>);

// The shape of an operand of the expression operators.
template <class T> struct ShapeOfT {
    using type = std::conditional_t<ExprOperand<T>, shape::Leaf,
                                    std::conditional_t<std::is_arithmetic_v<std::remove_cvref_t<T>>,
                                                       shape::Constant, shape::Opaque>>;
};
template <class S> struct ShapeOfT<Typed<S>> { using type = S; };
template <class T> using ShapeOf = typename ShapeOfT<std::remove_cvref_t<T>>::type;
template <int Op, class A> using UnaryOf = Typed<shape::Unary<Op, ShapeOf<A>>>;
template <int Op, class A, class B>
using BinaryOf = Typed<shape::Binary<Op, ShapeOf<A>, ShapeOf<B>>>;

namespace engine {
Expr OperandNode(RK_VarParam& operand);
Expr DerivativeNode(RK_Variable& variable);
Expr RealNode(double value);
Expr IntegerNode(int value);
Expr TextNode(const char* value);
Expr ElementNode(int element);
Expr OpNode(EOp code, Expr a);
Expr OpNode(EOp code, Expr a, Expr b);
Expr SetNode(EOp code, const std::vector<int>& terms);
// A loop or an operator over a set whose function cannot take the set's kind of element.
void KindMismatch(const TXValue& set);
} // namespace engine

inline Expr ToExpr(Expr e) {
    return e;
}
inline Expr ToExpr(RK_VarParam& operand) {
    return engine::OperandNode(operand);
}
template <class T>
requires std::is_arithmetic_v<T> Expr ToExpr(T value) {
    if constexpr (std::is_integral_v<T>)
        return engine::IntegerNode(static_cast<int>(value));
    else
        return engine::RealNode(static_cast<double>(value));
}

// A constant kept as written (not folded by C++ with its neighbours).
template <class T>
requires std::is_arithmetic_v<T> Typed<shape::Constant> k(T value) {
    return Typed<shape::Constant>(ToExpr(value));
}

// The time derivative of a variable.
inline Typed<shape::Leaf> der(RK_Variable& variable) {
    return Typed<shape::Leaf>(engine::DerivativeNode(variable));
}

// A text constant, for comparisons with a string parameter in conditions.
inline Expr text(const char* value) {
    return engine::TextNode(value);
}

// The current element of an enclosing loop over an integer set, as a term.
inline Typed<shape::Leaf> element(int current) {
    return Typed<shape::Leaf>(engine::ElementNode(current));
}

// Calls `f` with each element of the set in the set's order, as the set's kind gives it: `int`
// for an integer set, `const char*` for a set of names. A function that cannot take that kind
// is a failed declaration; a value that is no set counts as an empty set of names.
template <class F> void ForEachElement(const TXValue& set, F&& f) {
    const bool names = set.kind() != TXValue::Kind::IntegerSet;
    if (!EachElement(set, f) || (names && !std::is_invocable_v<F&, const char*>))
        engine::KindMismatch(set);
}

// Operators over a set: one term per element in the set's order. The term function takes the
// element as `const char*` (string sets) or `int` (integer sets).
template <class F>
using TermOf = typename std::conditional_t<std::is_invocable_v<F, const char*>,
                                           std::invoke_result<F, const char*>,
                                           std::invoke_result<F, int>>::type;

template <class F> std::vector<int> Terms(const TXValue& set, F& term) {
    static_assert(!std::is_base_of_v<RK_VarParam, TermOf<F>>,
                  "a term that is a variable must be returned by reference, as in "
                  "[&](const char* c) -> auto& { return Z(c); }");
    std::vector<int> terms;
    ForEachElement(
        set, [&]<class E>(E e) requires std::is_invocable_v<F&, E> {
            terms.push_back(ToExpr(term(e)).Node());
        });
    return terms;
}

// The shape of an operator over a set whose terms `F` gives.
template <int Code, class F> using OverOf = Typed<shape::Over<Code, ShapeOf<TermOf<F>>>>;

template <int Code, class F> OverOf<Code, F> SetOperator(const TXValue& set, F&& term) {
    return OverOf<Code, F>(engine::SetNode(static_cast<EOp>(Code), Terms(set, term)));
}
// An operator over a set chosen at run time: its shape is not known.
template <class F> Expr SetOperator(EOp code, const TXValue& set, F&& term) {
    return engine::SetNode(code, Terms(set, term));
}

template <class F> auto sum(const TXValue& set, F&& term) {
    return SetOperator<EOp_Sum>(set, term);
}
template <class F> auto product(const TXValue& set, F&& term) {
    return SetOperator<EOp_Prod>(set, term);
}
template <class F> auto maximum(const TXValue& set, F&& term) {
    return SetOperator<EOp_Max>(set, term);
}
template <class F> auto minimum(const TXValue& set, F&& term) {
    return SetOperator<EOp_Min>(set, term);
}
template <class F> auto sum(const RK_SetBase& set, F&& term) {
    return sum(set.Value(), term);
}
template <class F> auto product(const RK_SetBase& set, F&& term) {
    return product(set.Value(), term);
}
template <class F> auto maximum(const RK_SetBase& set, F&& term) {
    return maximum(set.Value(), term);
}
template <class F> auto minimum(const RK_SetBase& set, F&& term) {
    return minimum(set.Value(), term);
}

} // namespace tolvane

// Arithmetic, comparisons and logic over expressions. They stay in the global namespace, where
// the host's variable types live, so that `W - IN_WS.W` finds them.
#define TOLVANE_EXPR_BINARY(SYMBOL, CODE)                                                          \
    template <class A, class B>                                                                    \
    requires tolvane::ExprPair<A, B> tolvane::BinaryOf<CODE, A, B>                                 \
    operator SYMBOL(A&& a, B&& b) {                                                                \
        return tolvane::BinaryOf<CODE, A, B>(                                                      \
            tolvane::engine::OpNode(CODE, tolvane::ToExpr(a), tolvane::ToExpr(b)));                \
    }
TOLVANE_EXPR_BINARY(+, EOp_Add)
TOLVANE_EXPR_BINARY(-, EOp_Sub)
TOLVANE_EXPR_BINARY(*, EOp_Mul)
TOLVANE_EXPR_BINARY(/, EOp_Div)
// Comparisons and logic, the operators of conditions. A comparison with a text has no shape (the
// interpreter compares the texts); any other condition runs as native code too.
TOLVANE_EXPR_BINARY(==, EOp_Eq)
TOLVANE_EXPR_BINARY(!=, EOp_Ne)
TOLVANE_EXPR_BINARY(>, EOp_Gt)
TOLVANE_EXPR_BINARY(<, EOp_Lt)
TOLVANE_EXPR_BINARY(>=, EOp_Ge)
TOLVANE_EXPR_BINARY(<=, EOp_Le)
#undef TOLVANE_EXPR_BINARY

template <tolvane::ExprNode A, tolvane::ExprNode B>
tolvane::BinaryOf<EOp_And, A, B> operator&&(A&& a, B&& b) {
    return tolvane::BinaryOf<EOp_And, A, B>(tolvane::engine::OpNode(EOp_And, a, b));
}
template <tolvane::ExprNode A, tolvane::ExprNode B>
tolvane::BinaryOf<EOp_Or, A, B> operator||(A&& a, B&& b) {
    return tolvane::BinaryOf<EOp_Or, A, B>(tolvane::engine::OpNode(EOp_Or, a, b));
}

template <tolvane::ExprLike A> tolvane::UnaryOf<EOp_Neg, A> operator-(A&& a) {
    return tolvane::UnaryOf<EOp_Neg, A>(tolvane::engine::OpNode(EOp_Neg, tolvane::ToExpr(a)));
}

// The built-ins. Each takes part only where an argument is an expression, so the numeric
// versions of the frame and of the C library are untouched.
#define TOLVANE_EXPR_UNARY(NAME, CODE)                                                             \
    template <tolvane::ExprLike A> tolvane::UnaryOf<CODE, A> NAME(A&& a) {                         \
        return tolvane::UnaryOf<CODE, A>(tolvane::engine::OpNode(CODE, tolvane::ToExpr(a)));       \
    }
TOLVANE_EXPR_UNARY(sqr, EOp_Sqr)
TOLVANE_EXPR_UNARY(sqrt, EOp_Sqrt)
TOLVANE_EXPR_UNARY(exp, EOp_Exp)
TOLVANE_EXPR_UNARY(log, EOp_Ln)
TOLVANE_EXPR_UNARY(fabs, EOp_Abs)
TOLVANE_EXPR_UNARY(iround, EOp_Round)
#undef TOLVANE_EXPR_UNARY

#define TOLVANE_EXPR_FUNCTION2(NAME, CODE)                                                         \
    template <class A, class B>                                                                    \
    requires tolvane::ExprPair<A, B> tolvane::BinaryOf<CODE, A, B> NAME(A&& a, B&& b) {            \
        return tolvane::BinaryOf<CODE, A, B>(                                                      \
            tolvane::engine::OpNode(CODE, tolvane::ToExpr(a), tolvane::ToExpr(b)));                \
    }
TOLVANE_EXPR_FUNCTION2(pow, EOp_Pow)
TOLVANE_EXPR_FUNCTION2(fmax2, EOp_Max2)
TOLVANE_EXPR_FUNCTION2(fmin2, EOp_Min2)
TOLVANE_EXPR_FUNCTION2(delay_value, EOp_Delay)
#undef TOLVANE_EXPR_FUNCTION2
