#pragma once
// Native code per statement shape. The expression operators give every expression a type that
// spells its shape (shape::Binary<EOp_Mul, shape::Leaf, shape::Leaf>, ...); a row statement of a
// known shape hands the engine that shape's kernels, compiled with the type. A kernel evaluates
// a run of rows of its shape straight from the tape's operand cells, reading the rows' operands
// and constants in prefix order (and, per operator over a set, its span: the term count and how
// many operands, constants and spans its terms hold); the Jacobian kernel runs the reverse sweep
// inlined and writes one value per operand occurrence in prefix order, as the interpreter does,
// with the same rules (operators.h) and therefore the same values.
//
// A residual kernel does not test what it writes for finiteness: the tape tests each stretch of
// residuals once it is written, in one pass, and looks for the row only when the test fails. The
// Jacobian kernel tests as it writes: each node's reverse pass answers the sum of the derivative
// values it wrote (a sum is finite only where every term is), leaving out the values that are
// +-1 or 0 by construction (Rule::kUnit); a row whose sum is not finite goes to the interpreter,
// which writes it again and tests each value (the sum of finite values may overflow).
//
// A forward pass computes only the values that some factor reads: an operand of a sum needs no
// value of the sum, so a sum whose value nobody reads costs nothing until its terms are
// differentiated, each term then evaluated once more for its own factors.
#include "frame/engine/operators.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace tolvane::engine {

// Where a run of rows starts.
struct KernelRows {
    const double* const* cells;
    const double* constants;
    const std::int32_t* spans;
};

// An operator over a set: its term count, and the operands, constants and span entries its
// terms hold.
constexpr int kSpanSize = 4;
// Products, maxima and minima keep their terms' values; longer sets go to the interpreter.
constexpr int kKernelTerms = 64;

// The kernels take where a run starts as three arguments, in registers: each level computes it
// from its own cells and constants and the shared code's offsets at every call.
struct Kernel {
    // The residuals of `rows` rows.
    void (*residuals)(const double* const* cells, const double* constants,
                      const std::int32_t* spans, int rows, double* out);
    // The derivative values of `rows` rows; stops after a row whose power operator met a message
    // or whose values may not all be finite (which the interpreter then evaluates again, to print
    // the message or find the value), that row not counted. Answers the rows written.
    int (*jacobian)(const double* const* cells, const double* constants, const std::int32_t* spans,
                    int rows, double* out);
    // The shape in the tape's notation, to check a row against.
    void (*shape)(std::string& out);
};

struct Cursor {
    const double* const* cell;
    const double* constant;
    const std::int32_t* span;
    double* out;
    unsigned char notes;
};

} // namespace tolvane::engine

namespace tolvane::shape {

using engine::Cursor;

struct Scalar {
    double v = 0.0;
};

// What a reverse pass that wrote no tested value answers: x + -0.0 is x for every x, so the
// compiler drops the addition.
constexpr double kNoneTested = -0.0;

// An operand: a pattern entry.
struct Leaf {
    using Val = Scalar;
    template <bool Need> [[gnu::always_inline]] static Val Forward(Cursor& c) {
        return {**c.cell++};
    }
    // Unit: g is +-1 or 0 (see Rule::kUnit), so the value needs no test.
    template <bool Unit>
    [[gnu::always_inline]] static double Backward(Cursor& c, const Val&, double g) {
        ++c.cell;
        *c.out++ = g;
        return Unit ? kNoneTested : g;
    }
    static void Shape(std::string& s) { s += 'L'; }
};

struct Constant {
    using Val = Scalar;
    template <bool Need> [[gnu::always_inline]] static Val Forward(Cursor& c) {
        return {*c.constant++};
    }
    template <bool Unit>
    [[gnu::always_inline]] static double Backward(Cursor& c, const Val&, double) {
        ++c.constant;
        return kNoneTested;
    }
    static void Shape(std::string& s) { s += 'C'; }
};

// Something only the interpreter evaluates (a comparison, a text, an expression whose type
// was erased): a row holding it has no kernel.
struct Opaque;

template <int Op, class A> struct Unary {
    using R = engine::Rule<Op>;
    struct Val {
        double v = 0.0;
        typename A::Val a;
    };
    template <bool Need> [[gnu::always_inline]] static Val Forward(Cursor& c) {
        constexpr bool own = Need || R::kSelf;
        Val x;
        x.a = A::template Forward < own || R::kArgs > (c);
        if constexpr (own) x.v = R::Value(x.a.v, 0.0);
        return x;
    }
    template <bool Unit>
    [[gnu::always_inline]] static double Backward(Cursor& c, const Val& x, double g) {
        double da = 0.0, db = 0.0;
        R::Factors(x.a.v, 0.0, x.v, g, da, db, c.notes);
        constexpr bool unit = Unit && R::kUnit;
        return A::template Backward<unit>(c, x.a, da);
    }
    static void Shape(std::string& s) {
        s += static_cast<char>(Op);
        A::Shape(s);
    }
};

template <int Op, class A, class B> struct Binary {
    using R = engine::Rule<Op>;
    struct Val {
        double v = 0.0;
        typename A::Val a;
        typename B::Val b;
    };
    template <bool Need> [[gnu::always_inline]] static Val Forward(Cursor& c) {
        constexpr bool own = Need || R::kSelf;
        Val x;
        x.a = A::template Forward < own || R::kArgs > (c);
        x.b = B::template Forward < own || R::kArgs > (c);
        if constexpr (own) x.v = R::Value(x.a.v, x.b.v);
        return x;
    }
    template <bool Unit>
    [[gnu::always_inline]] static double Backward(Cursor& c, const Val& x, double g) {
        double da = 0.0, db = 0.0;
        R::template Factors<!std::is_same_v<B, Constant>>(x.a.v, x.b.v, x.v, g, da, db, c.notes);
        constexpr bool unit = Unit && R::kUnit;
        const double tested = A::template Backward<unit>(c, x.a, da);
        return tested + B::template Backward<unit>(c, x.b, db);
    }
    static void Shape(std::string& s) {
        s += static_cast<char>(Op);
        A::Shape(s);
        B::Shape(s);
    }
};

// An operator over a set, a loop over its terms. Its value is computed only where read; its
// reverse pass evaluates each term again just before differentiating it.
template <int Op, class T> struct Over {
    using R = engine::SetRule<Op>;
    using Val = Scalar;
    static void Skip(Cursor& c) {
        c.cell += c.span[1];
        c.constant += c.span[2];
        c.span += engine::kSpanSize + c.span[3];
    }
    template <bool Need> [[gnu::always_inline]] static Val Forward(Cursor& c) {
        if constexpr (!Need) {
            Skip(c);
            return {};
        } else {
            const int n = c.span[0];
            c.span += engine::kSpanSize;
            double acc = R::kStart;
            for (int k = 0; k < n; ++k) acc = R::Step(acc, T::template Forward<true>(c).v);
            return {acc};
        }
    }
    template <bool Unit> static double Backward(Cursor& c, const Val&, double g) {
        constexpr bool unit = Unit && R::kUnit;
        const int n = c.span[0];
        double sum = kNoneTested;
        if constexpr (Op == EOp_Sum) {
            c.span += engine::kSpanSize;
            for (int k = 0; k < n; ++k) sum += Term<unit>(c, g);
        } else {
            // The terms' values, kept for the factors of all of them.
            double t[engine::kKernelTerms];
            Cursor f = c;
            f.span += engine::kSpanSize;
            double self = R::kStart;
            for (int k = 0; k < n; ++k) self = R::Step(self, t[k] = T::template Forward<true>(f).v);
            c.span += engine::kSpanSize;
            for (int k = 0; k < n; ++k) {
                if constexpr (Op == EOp_Prod)
                    sum += Term<unit>(c, g * engine::Others([&](int j) { return t[j]; }, n, k));
                else
                    sum += Term<unit>(c, t[k] == self ? g : 0.0);
            }
        }
        return sum;
    }
    template <bool Unit> [[gnu::always_inline]] static double Term(Cursor& c, double g) {
        Cursor f = c;
        return T::template Backward<Unit>(c, T::template Forward<false>(f), g);
    }
    static void Shape(std::string& s) {
        s += 'S';
        s += static_cast<char>(Op);
        T::Shape(s);
    }
};

template <class S> struct HasOpaque : std::false_type {};
template <> struct HasOpaque<Opaque> : std::true_type {};
template <int Op, class A> struct HasOpaque<Unary<Op, A>> : HasOpaque<A> {};
template <int Op, class A, class B>
struct HasOpaque<Binary<Op, A, B>>
    : std::bool_constant<HasOpaque<A>::value || HasOpaque<B>::value> {};
template <int Op, class T> struct HasOpaque<Over<Op, T>> : HasOpaque<T> {};

template <class S>
void Residuals(const double* const* cells, const double* constants, const std::int32_t* spans,
               int rows, double* out) {
    Cursor c{cells, constants, spans, nullptr, 0};
    for (int r = 0; r < rows; ++r) out[r] = S::template Forward<true>(c).v;
}

template <class S>
int Jacobian(const double* const* cells, const double* constants, const std::int32_t* spans,
             int rows, double* out) {
    Cursor c{cells, constants, spans, out, 0};
    for (int r = 0; r < rows; ++r) {
        Cursor f = c;
        const double sum = S::template Backward<true>(c, S::template Forward<false>(f), 1.0);
        // sum - sum is 0 for a finite sum and NaN otherwise.
        if (c.notes || !(sum - sum == 0.0)) return r;
    }
    return rows;
}

template <class S>
inline constexpr engine::Kernel kKernel = {&Residuals<S>, &Jacobian<S>, &S::Shape};

// The kernels of a row of shape S, or null when part of it is left to the interpreter.
template <class S> const engine::Kernel* KernelOf() {
    if constexpr (HasOpaque<S>::value)
        return nullptr;
    else
        return &kKernel<S>;
}

} // namespace tolvane::shape
