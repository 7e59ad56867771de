#pragma once
// The value and the derivative rule of each operator on single values, the one table both the
// tape's interpreter and the compiled statement kernels evaluate with (rules.h states the rules).
//
// Rule<Op>::Value(a, b) is the operator's value (b unused for a unary operator);
// Rule<Op>::Factors<TowardB>(a, b, self, g, da, db, notes) hands its operands their factors for
// the factor g of its result `self` (db left unset where TowardB is false and that saves work).
// kSelf and kArgs say whether the factors read the result and the operands' values, so that a
// kernel computes only the values some factor reads. kUnit says that every factor is g, -g or 0:
// a derivative value reached from the row's root (factor 1) through such operators only is +-1
// or 0, finite whatever the operands hold, so kernels do not test it.
#include "frame/builtins.h"
#include "zebexp/equations.h"

#include <cfloat>
#include <cmath>

namespace tolvane::engine {

// The power-operator derivative of u = x^y with factor g: (toward x, toward y). Its messages
// never stop the evaluation: the answer says which it met (kPowerZeroBase toward x,
// kPowerNegativeBase toward y), and the caller prints them in the order of the row's entries.
// Where nobody reads the factor toward y (a constant exponent) its logarithm is not taken; the
// messages stay the same.
constexpr unsigned char kPowerZeroBase = 1;
constexpr unsigned char kPowerNegativeBase = 2;
template <bool TowardY = true>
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
        if constexpr (TowardY) dy = (std::log(x) * p) * g;
    } else if (x == 0.0) {
        dy = DBL_MAX;
    } else {
        dy = 0.0;
        notes |= kPowerNegativeBase;
    }
    return notes;
}

template <int Op> struct Rule;

#define TOLVANE_RULE(OP, SELF, ARGS, UNIT, VALUE, FACTORS)                                         \
    template <> struct Rule<OP> {                                                                  \
        static constexpr bool kSelf = SELF;                                                        \
        static constexpr bool kArgs = ARGS;                                                        \
        static constexpr bool kUnit = UNIT;                                                        \
        [[gnu::always_inline]] static double Value(double a, [[maybe_unused]] double b) {          \
            return VALUE;                                                                          \
        }                                                                                          \
        template <bool TowardB = true>                                                             \
        [[gnu::always_inline]] static void                                                         \
        Factors([[maybe_unused]] double a, [[maybe_unused]] double b,                              \
                [[maybe_unused]] double self, [[maybe_unused]] double g, double& da,               \
                [[maybe_unused]] double& db, [[maybe_unused]] unsigned char& notes) {              \
            FACTORS;                                                                               \
        }                                                                                          \
    };

TOLVANE_RULE(EOp_Add, false, false, true, a + b, (da = g, db = g))
TOLVANE_RULE(EOp_Sub, false, false, true, a - b, (da = g, db = -g))
TOLVANE_RULE(EOp_Mul, false, true, false, a* b, (da = b * g, db = a * g))
TOLVANE_RULE(EOp_Div, false, true, false, a / b, (da = (1.0 / b) * g, db = -(a / sqr(b)) * g))
TOLVANE_RULE(EOp_Pow, true, true, false, std::pow(a, b),
             notes |= PowerFactors<TowardB>(a, b, self, g, da, db))
TOLVANE_RULE(EOp_Neg, false, false, true, -a, da = -g)
TOLVANE_RULE(EOp_Exp, true, false, false, std::exp(a), da = self * g)
TOLVANE_RULE(EOp_Ln, false, true, false, std::log(a), da = (1.0 / a) * g)
TOLVANE_RULE(EOp_Sqr, false, true, false, a* a, da = (2.0 * a) * g)
TOLVANE_RULE(EOp_Sqrt, true, false, false, std::sqrt(a), da = (0.5 / self) * g)
TOLVANE_RULE(EOp_Abs, false, true, true, std::fabs(a), da = sgn(a) * g)
TOLVANE_RULE(EOp_Round, false, false, true, iround(a), da = 0.0)
TOLVANE_RULE(EOp_Max2, false, true, true, fmax2(a, b),
             (da = b - a <= 0.0 ? g : 0.0, db = b - a >= 0.0 ? g : 0.0))
TOLVANE_RULE(EOp_Min2, false, true, true, fmin2(a, b),
             (da = b - a >= 0.0 ? g : 0.0, db = b - a <= 0.0 ? g : 0.0))
TOLVANE_RULE(EOp_Delay, false, false, true, a, (da = g, db = 0.0))
// Comparisons and logic, the operators of conditions: a step has no slope.
TOLVANE_RULE(EOp_Eq, false, false, true, a == b, (da = 0.0, db = 0.0))
TOLVANE_RULE(EOp_Ne, false, false, true, a != b, (da = 0.0, db = 0.0))
TOLVANE_RULE(EOp_Gt, false, false, true, a > b, (da = 0.0, db = 0.0))
TOLVANE_RULE(EOp_Lt, false, false, true, a < b, (da = 0.0, db = 0.0))
TOLVANE_RULE(EOp_Ge, false, false, true, a >= b, (da = 0.0, db = 0.0))
TOLVANE_RULE(EOp_Le, false, false, true, a <= b, (da = 0.0, db = 0.0))
TOLVANE_RULE(EOp_And, false, false, true, a != 0.0 && b != 0.0, (da = 0.0, db = 0.0))
TOLVANE_RULE(EOp_Or, false, false, true, a != 0.0 || b != 0.0, (da = 0.0, db = 0.0))
#undef TOLVANE_RULE

// The operators over a set: the start of the fold and its step, and kUnit as for Rule.
template <int Op> struct SetRule;
template <> struct SetRule<EOp_Sum> {
    static constexpr bool kUnit = true;
    static constexpr double kStart = 0.0;
    static double Step(double acc, double t) { return acc + t; }
};
template <> struct SetRule<EOp_Prod> {
    static constexpr bool kUnit = false;
    static constexpr double kStart = 1.0;
    static double Step(double acc, double t) { return acc * t; }
};
template <> struct SetRule<EOp_Max> {
    static constexpr bool kUnit = true;
    static constexpr double kStart = -DBL_MAX;
    static double Step(double acc, double t) { return fmax2(acc, t); }
};
template <> struct SetRule<EOp_Min> {
    static constexpr bool kUnit = true;
    static constexpr double kStart = DBL_MAX;
    static double Step(double acc, double t) { return fmin2(acc, t); }
};

// The product of a set's terms without its k-th, recomputed in set order (never divided out).
template <class Term> double Others(const Term& term, int n, int k) {
    double others = 1.0;
    for (int j = 0; j < n; ++j)
        if (j != k) others *= term(j);
    return others;
}

} // namespace tolvane::engine
