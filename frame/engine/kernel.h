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
// Kernels do not test what they write for finiteness: the tape tests each stretch of values once
// it is written, in one pass that vectorises, and looks for the row only when the test fails.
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

struct Kernel {
    // The residuals of `rows` rows.
    void (*residuals)(const KernelRows& at, int rows, double* out);
    // The derivative values of `rows` rows; stops after a row whose power operator met a message
    // (which the interpreter then evaluates again, to print it), that row not counted. Answers
    // the rows written.
    int (*jacobian)(const KernelRows& at, int rows, double* out);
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

// An operand: a pattern entry.
struct Leaf {
    using Val = Scalar;
    template <bool Need> [[gnu::always_inline]] static Val Forward(Cursor& c) {
        return {**c.cell++};
    }
    [[gnu::always_inline]] static void Backward(Cursor& c, const Val&, double g) {
        ++c.cell;
        *c.out++ = g;
    }
    static void Shape(std::string& s) { s += 'L'; }
};

struct Constant {
    using Val = Scalar;
    template <bool Need> [[gnu::always_inline]] static Val Forward(Cursor& c) {
        return {*c.constant++};
    }
    [[gnu::always_inline]] static void Backward(Cursor& c, const Val&, double) { ++c.constant; }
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
    [[gnu::always_inline]] static void Backward(Cursor& c, const Val& x, double g) {
        double da = 0.0, db = 0.0;
        R::Factors(x.a.v, 0.0, x.v, g, da, db, c.notes);
        A::Backward(c, x.a, da);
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
    [[gnu::always_inline]] static void Backward(Cursor& c, const Val& x, double g) {
        double da = 0.0, db = 0.0;
        R::template Factors<!std::is_same_v<B, Constant>>(x.a.v, x.b.v, x.v, g, da, db, c.notes);
        A::Backward(c, x.a, da);
        B::Backward(c, x.b, db);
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
    static void Backward(Cursor& c, const Val&, double g) {
        const int n = c.span[0];
        if constexpr (Op == EOp_Sum) {
            c.span += engine::kSpanSize;
            for (int k = 0; k < n; ++k) Term(c, g);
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
                    Term(c, g * engine::Others([&](int j) { return t[j]; }, n, k));
                else
                    Term(c, t[k] == self ? g : 0.0);
            }
        }
    }
    [[gnu::always_inline]] static void Term(Cursor& c, double g) {
        Cursor f = c;
        T::Backward(c, T::template Forward<false>(f), g);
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

template <class S> void Residuals(const engine::KernelRows& at, int rows, double* out) {
    Cursor c{at.cells, at.constants, at.spans, nullptr, 0};
    for (int r = 0; r < rows; ++r) out[r] = S::template Forward<true>(c).v;
}

template <class S> int Jacobian(const engine::KernelRows& at, int rows, double* out) {
    Cursor c{at.cells, at.constants, at.spans, out, 0};
    for (int r = 0; r < rows; ++r) {
        Cursor f = c;
        S::Backward(c, S::template Forward<false>(f), 1.0);
        if (c.notes) return r;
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
