#pragma once
// The operators on the tape: the interpreter's forward pass evaluates with Evaluate, its reverse
// pass hands each operand its factor with Differentiate, both by the rules of operators.h, which
// the statement kernels share.
//
// Rules the types rely on: a + b gives both operands g; a - b gives g and -g; a * b gives b*g and
// a*g; a / b gives (1/b)*g and -(a/sqr(b))*g; -a gives -g; exp(a) gives exp(a)*g; ln(a) gives
// (1/a)*g without a guard; sqr(a) gives (2*a)*g; sqrt(a) gives (0.5/sqrt(a))*g; fabs(a) gives
// sgn(a)*g with sgn = +1 at a >= 0 and -1 otherwise; a^b gives the power-operator derivative
// (PowerFactors); fmax2(a, b) gives g to a when b - a <= 0 and to b when b - a >= 0 (at a tie
// both); fmin2 mirrors it; a sum over a set gives every term g; a product over a set gives its k-th
// factor g times the product of the other factors, recomputed in set order with position k left
// out (never divided out; the empty product is 1); the maximum (minimum) over a set starts at
// the most negative (largest) finite double, combines its terms with fmax2 (fmin2) and gives g
// to every term that equals it, ties included; iround gives 0; delay_value gives g to the
// signal and 0 to the delay. A comparison with a text compares without regard to case.
#include "frame/engine/operators.h"
#include "frame/engine/tape.h"
#include "frame/printer.h"

namespace tolvane::engine {

inline bool IsSetOperator(int op) {
    return op >= EOp_Sum && op <= EOp_Min;
}
inline bool IsUnary(int op) {
    return op == EOp_Neg || op == EOp_Round || (op >= EOp_Sqrt && op <= EOp_Sqr);
}

// Equality and inequality with a text operand: operators of the tape's own, submitted as the
// host's codes.
constexpr int kTextEq = 1008;
constexpr int kTextNe = 1013;
inline bool IsTextComparison(int op) {
    return op == kTextEq || op == kTextNe;
}
inline int SubmittedCode(int op) {
    return op == kTextEq ? EOp_Eq : op == kTextNe ? EOp_Ne : op;
}

// The operators over single values, unary and binary.
#define TOLVANE_ENGINE_UNARY(X)                                                                    \
    X(EOp_Neg) X(EOp_Exp) X(EOp_Ln) X(EOp_Sqr) X(EOp_Sqrt) X(EOp_Abs) X(EOp_Round)
#define TOLVANE_ENGINE_BINARY(X)                                                                   \
    X(EOp_Add)                                                                                     \
    X(EOp_Sub)                                                                                     \
    X(EOp_Mul)                                                                                     \
    X(EOp_Div) X(EOp_Pow) X(EOp_Max2) X(EOp_Min2) X(EOp_Delay) X(EOp_Eq) X(EOp_Ne) X(EOp_Gt)       \
        X(EOp_Lt) X(EOp_Ge) X(EOp_Le) X(EOp_And) X(EOp_Or)

template <int Op> double Fold(const double* v, const std::int32_t* terms, int n) {
    double acc = SetRule<Op>::kStart;
    for (int k = 0; k < n; ++k) acc = SetRule<Op>::Step(acc, v[terms[k]]);
    return acc;
}

[[gnu::always_inline]] inline double Evaluate(const Instruction& in, const double* v,
                                              const std::int32_t* terms) {
    switch (in.op) {
#define TOLVANE_ENGINE_CASE(OP)                                                                    \
    case OP:                                                                                       \
        return Rule<OP>::Value(v[in.a], 0.0);
        TOLVANE_ENGINE_UNARY(TOLVANE_ENGINE_CASE)
#undef TOLVANE_ENGINE_CASE
#define TOLVANE_ENGINE_CASE(OP)                                                                    \
    case OP:                                                                                       \
        return Rule<OP>::Value(v[in.a], v[in.b]);
        TOLVANE_ENGINE_BINARY(TOLVANE_ENGINE_CASE)
#undef TOLVANE_ENGINE_CASE
#define TOLVANE_ENGINE_CASE(OP)                                                                    \
    case OP:                                                                                       \
        return Fold<OP>(v, terms + in.a, in.b);
        TOLVANE_ENGINE_CASE(EOp_Sum)
        TOLVANE_ENGINE_CASE(EOp_Prod)
        TOLVANE_ENGINE_CASE(EOp_Max)
        TOLVANE_ENGINE_CASE(EOp_Min)
#undef TOLVANE_ENGINE_CASE
    default:
        return 0.0;
    }
}

inline void PrintPowerNote(unsigned char note) {
    TxPrint(0, note == kPowerZeroBase
                   ? "Calculating analytic derivative: left of 'raise to power of' must not be "
                     "zero"
                   : "Calculating analytic derivative: left of 'raise to power of' must not be "
                     "negative");
}

// Hands the operands of the operator whose result is `self` their factors in `d`; a power
// operator adds the messages it met to `notes`.
[[gnu::always_inline]] inline void Differentiate(const Instruction& in, const double* v,
                                                 double self, double g, double* d,
                                                 const std::int32_t* terms, unsigned char& notes) {
    double unused = 0.0;
    switch (in.op) {
#define TOLVANE_ENGINE_CASE(OP)                                                                    \
    case OP:                                                                                       \
        return Rule<OP>::Factors(v[in.a], 0.0, self, g, d[in.a], unused, notes);
        TOLVANE_ENGINE_UNARY(TOLVANE_ENGINE_CASE)
#undef TOLVANE_ENGINE_CASE
#define TOLVANE_ENGINE_CASE(OP)                                                                    \
    case OP:                                                                                       \
        return Rule<OP>::Factors(v[in.a], v[in.b], self, g, d[in.a], d[in.b], notes);
        TOLVANE_ENGINE_BINARY(TOLVANE_ENGINE_CASE)
#undef TOLVANE_ENGINE_CASE
    case EOp_Sum:
        for (int k = 0; k < in.b; ++k) d[terms[in.a + k]] = g;
        return;
    case EOp_Prod:
        for (int k = 0; k < in.b; ++k)
            d[terms[in.a + k]] = g * Others([&](int j) { return v[terms[in.a + j]]; }, in.b, k);
        return;
    case EOp_Max:
    case EOp_Min:
        for (int k = 0; k < in.b; ++k) d[terms[in.a + k]] = v[terms[in.a + k]] == self ? g : 0.0;
        return;
    default:
        return;
    }
}

// Every operator code a row or a condition may hold, for dispatching once per batch.
#define TOLVANE_ENGINE_OPERATORS(X)                                                                \
    X(EOp_Add)                                                                                     \
    X(EOp_Sub)                                                                                     \
    X(EOp_Mul)                                                                                     \
    X(EOp_Div)                                                                                     \
    X(EOp_Pow)                                                                                     \
    X(EOp_Neg)                                                                                     \
    X(EOp_Exp)                                                                                     \
    X(EOp_Ln)                                                                                      \
    X(EOp_Sqr)                                                                                     \
    X(EOp_Sqrt) X(EOp_Abs) X(EOp_Round) X(EOp_Max2) X(EOp_Min2) X(EOp_Delay) X(EOp_Sum)            \
        X(EOp_Prod) X(EOp_Max) X(EOp_Min) X(EOp_Eq) X(EOp_Ne) X(EOp_Gt) X(EOp_Lt) X(EOp_Ge)        \
            X(EOp_Le) X(EOp_And) X(EOp_Or)

// One operator over the rows of a batch: the operator's code is a constant here, so the rule
// is chosen once for all rows.
struct BatchStep {
    std::int32_t a, b;   // row 0's operands
    std::int32_t sa, sb; // their strides
    std::int32_t self;   // row 0's result slot
    std::int32_t step;   // the result's stride
    int rows;
};

template <int Op>
void EvaluateRows(const BatchStep& s, double* __restrict v, const std::int32_t* terms) {
    for (int r = 0; r < s.rows; ++r)
        v[s.self + r * s.step] = Evaluate({Op, s.a + r * s.sa, s.b + r * s.sb}, v, terms);
}

template <int Op>
void DifferentiateRows(const BatchStep& s, const double* v, double* __restrict d,
                       const std::int32_t* terms) {
    unsigned char notes = 0; // rows with power operators are never batched
    for (int r = 0; r < s.rows; ++r) {
        const int self = s.self + r * s.step;
        Differentiate({Op, s.a + r * s.sa, s.b + r * s.sb}, v, v[self], d[self], d, terms, notes);
    }
}

inline void EvaluateBatch(int op, const BatchStep& s, double* v, const std::int32_t* terms) {
    switch (op) {
#define TOLVANE_ENGINE_CASE(OP)                                                                    \
    case OP:                                                                                       \
        return EvaluateRows<OP>(s, v, terms);
        TOLVANE_ENGINE_OPERATORS(TOLVANE_ENGINE_CASE)
#undef TOLVANE_ENGINE_CASE
    }
}

inline void DifferentiateBatch(int op, const BatchStep& s, const double* v, double* d,
                               const std::int32_t* terms) {
    switch (op) {
#define TOLVANE_ENGINE_CASE(OP)                                                                    \
    case OP:                                                                                       \
        return DifferentiateRows<OP>(s, v, d, terms);
        TOLVANE_ENGINE_OPERATORS(TOLVANE_ENGINE_CASE)
#undef TOLVANE_ENGINE_CASE
    }
}

} // namespace tolvane::engine
