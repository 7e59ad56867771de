#pragma once
// The value and the derivative rule of every operator, in one place: the engine's forward pass
// evaluates with Evaluate, its reverse pass hands each operand its factor with Differentiate.
//
// Rules the types rely on: a + b gives both operands g; a - b gives g and -g; a * b gives b*g and
// a*g; a / b gives (1/b)*g and -(a/sqr(b))*g; -a gives -g; exp(a) gives exp(a)*g; ln(a) gives
// (1/a)*g without a guard; sqr(a) gives (2*a)*g; sqrt(a) gives (0.5/sqrt(a))*g; fabs(a) gives
// sgn(a)*g with sgn = +1 at a >= 0 and -1 otherwise; a^b gives the power-operator derivative
// (below); fmax2(a, b) gives g to a when b - a <= 0 and to b when b - a >= 0 (at a tie both);
// fmin2 mirrors it; a sum over a set gives every term g; a product over a set gives its k-th
// factor g times the product of the other factors, recomputed in set order with position k left
// out (never divided out; the empty product is 1); the maximum (minimum) over a set starts at
// the most negative (largest) finite double, combines its terms with fmax2 (fmin2) and gives g
// to every term that equals it, ties included; iround gives 0; delay_value gives g to the
// signal and 0 to the delay. A comparison with a text compares without regard to case.
#include "frame/builtins.h"
#include "frame/engine/tape.h"
#include "frame/printer.h"

#include <cfloat>
#include <cmath>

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

[[gnu::always_inline]] inline double Evaluate(const Instruction& in, const double* v,
                                              const std::int32_t* terms) {
    switch (in.op) {
    case EOp_Add:
        return v[in.a] + v[in.b];
    case EOp_Sub:
        return v[in.a] - v[in.b];
    case EOp_Mul:
        return v[in.a] * v[in.b];
    case EOp_Div:
        return v[in.a] / v[in.b];
    case EOp_Pow:
        return std::pow(v[in.a], v[in.b]);
    case EOp_Neg:
        return -v[in.a];
    case EOp_Exp:
        return std::exp(v[in.a]);
    case EOp_Ln:
        return std::log(v[in.a]);
    case EOp_Sqr:
        return v[in.a] * v[in.a];
    case EOp_Sqrt:
        return std::sqrt(v[in.a]);
    case EOp_Abs:
        return std::fabs(v[in.a]);
    case EOp_Round:
        return iround(v[in.a]);
    case EOp_Max2:
        return fmax2(v[in.a], v[in.b]);
    case EOp_Min2:
        return fmin2(v[in.a], v[in.b]);
    case EOp_Delay:
        return v[in.a];
    case EOp_Sum: {
        double s = 0.0;
        for (int k = 0; k < in.b; ++k) s += v[terms[in.a + k]];
        return s;
    }
    case EOp_Prod: {
        double p = 1.0;
        for (int k = 0; k < in.b; ++k) p *= v[terms[in.a + k]];
        return p;
    }
    case EOp_Max: {
        double m = -DBL_MAX;
        for (int k = 0; k < in.b; ++k) m = fmax2(m, v[terms[in.a + k]]);
        return m;
    }
    case EOp_Min: {
        double m = DBL_MAX;
        for (int k = 0; k < in.b; ++k) m = fmin2(m, v[terms[in.a + k]]);
        return m;
    }
    case EOp_Eq:
        return v[in.a] == v[in.b];
    case EOp_Ne:
        return v[in.a] != v[in.b];
    case EOp_Gt:
        return v[in.a] > v[in.b];
    case EOp_Lt:
        return v[in.a] < v[in.b];
    case EOp_Ge:
        return v[in.a] >= v[in.b];
    case EOp_Le:
        return v[in.a] <= v[in.b];
    case EOp_And:
        return v[in.a] != 0.0 && v[in.b] != 0.0;
    case EOp_Or:
        return v[in.a] != 0.0 || v[in.b] != 0.0;
    default:
        return 0.0;
    }
}

// The power-operator derivative of u = x^y with factor g: (toward x, toward y). Its messages
// never stop the evaluation: the answer says which it met (kPowerZeroBase toward x,
// kPowerNegativeBase toward y), and the caller prints them in the order of the row's entries.
constexpr unsigned char kPowerZeroBase = 1;
constexpr unsigned char kPowerNegativeBase = 2;
inline unsigned char PowerFactors(double x, double y, double p, double g, double& dx, double& dy) {
    unsigned char notes = 0;
    if (x != 0.0) {
        dx = ((p / x) * y) * g;
    } else {
        dx = 0.0;
        if (p != 0.0 && y != 0.0 && g != 0.0) notes |= kPowerZeroBase;
    }
    if (p == 0.0 || g == 0.0) {
        dy = 0.0;
    } else if (x > 0.0) {
        dy = (std::log(x) * p) * g;
    } else if (x == 0.0) {
        dy = DBL_MAX;
    } else {
        dy = 0.0;
        notes |= kPowerNegativeBase;
    }
    return notes;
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
    switch (in.op) {
    case EOp_Add:
        d[in.a] = g;
        d[in.b] = g;
        return;
    case EOp_Sub:
        d[in.a] = g;
        d[in.b] = -g;
        return;
    case EOp_Mul:
        d[in.a] = v[in.b] * g;
        d[in.b] = v[in.a] * g;
        return;
    case EOp_Div:
        d[in.a] = (1.0 / v[in.b]) * g;
        d[in.b] = -(v[in.a] / sqr(v[in.b])) * g;
        return;
    case EOp_Pow:
        notes |= PowerFactors(v[in.a], v[in.b], self, g, d[in.a], d[in.b]);
        return;
    case EOp_Neg:
        d[in.a] = -g;
        return;
    case EOp_Exp:
        d[in.a] = self * g;
        return;
    case EOp_Ln:
        d[in.a] = (1.0 / v[in.a]) * g;
        return;
    case EOp_Sqr:
        d[in.a] = (2.0 * v[in.a]) * g;
        return;
    case EOp_Sqrt:
        d[in.a] = (0.5 / self) * g;
        return;
    case EOp_Abs:
        d[in.a] = sgn(v[in.a]) * g;
        return;
    case EOp_Delay:
        d[in.a] = g;
        d[in.b] = 0.0;
        return;
    case EOp_Max2:
        d[in.a] = v[in.b] - v[in.a] <= 0.0 ? g : 0.0;
        d[in.b] = v[in.b] - v[in.a] >= 0.0 ? g : 0.0;
        return;
    case EOp_Min2:
        d[in.a] = v[in.b] - v[in.a] >= 0.0 ? g : 0.0;
        d[in.b] = v[in.b] - v[in.a] <= 0.0 ? g : 0.0;
        return;
    case EOp_Sum:
        for (int k = 0; k < in.b; ++k) d[terms[in.a + k]] = g;
        return;
    case EOp_Prod:
        for (int k = 0; k < in.b; ++k) {
            double others = 1.0;
            for (int j = 0; j < in.b; ++j)
                if (j != k) others *= v[terms[in.a + j]];
            d[terms[in.a + k]] = g * others;
        }
        return;
    case EOp_Max:
    case EOp_Min:
        for (int k = 0; k < in.b; ++k) d[terms[in.a + k]] = v[terms[in.a + k]] == self ? g : 0.0;
        return;
    default: // iround, and comparisons written into a row: a step has no slope
        d[in.a] = 0.0;
        if (!IsUnary(in.op)) d[in.b] = 0.0;
        return;
    }
}

// Every operator code a row or a condition may hold, for dispatching once per batch.
#define TOLVANE_ENGINE_OPERATORS(X)                                                                \
    X(EOp_Add)                                                                                     \
    X(EOp_Sub)                                                                                     \
    X(EOp_Mul) X(EOp_Div) X(EOp_Pow) X(EOp_Neg) X(EOp_Exp) X(EOp_Ln) X(EOp_Sqr) X(EOp_Sqrt)        \
        X(EOp_Abs) X(EOp_Round) X(EOp_Max2) X(EOp_Min2) X(EOp_Delay) X(EOp_Sum) X(EOp_Prod)        \
            X(EOp_Max) X(EOp_Min) X(EOp_Eq) X(EOp_Ne) X(EOp_Gt) X(EOp_Lt) X(EOp_Ge) X(EOp_Le)      \
                X(EOp_And) X(EOp_Or)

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
