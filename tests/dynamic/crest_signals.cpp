/*
 * Computes smooth signals from an input, algebraically. ClockSignal holds the clock, the output
 * and the crest time but adds no row; Parabola, Wave and Exponential inherit these and each supply
 * the one row that gives Y, while Square stands alone. The inputs are fixed by default, which
 * leaves Y to be solved for.
 */
#include "crest_signals.h"

using namespace tolvane;

namespace dynamic_test {

void ClockSignal::Members(tolvane::Members& m) {
    TOLVANE_ADD(C, "Clock");
    TOLVANE_ADD(Y, "Signal");
    TOLVANE_ADD(T1, "Time of a crest");
}

void ClockSignal::Assignments(tolvane::Assignments& a) {
    a(C.SPEC(), RK_FIXED);
    a(T1, 0.5);
}

void Parabola::Members(tolvane::Members& m) {
    TOLVANE_ADD(TOP, "Crest");
}

void Parabola::Assignments(tolvane::Assignments& a) {
    a(TOP, 0.0);
}

void Parabola::Equations(Model& m) {
    m.eq(Y, TOP - 50 * sqr(C - T1));
}

// The cosine of an eighth of the angle by its series, doubled three times (cos 2x = 2 cos^2 x - 1):
// within a rounding of the cosine for angles up to 10.
void Wave::Equations(Model& m) {
    const Expr z = sqr(10.0 / 8 * (C - T1));
    constexpr int kTerms = 12;
    double coefficient[kTerms] = {1.0};
    // Gives 1, -1/2, 1/24 and so on, the cosine's series in powers of z, the squared angle.
    for (int k = 1; k < kTerms; ++k)
        coefficient[k] = -coefficient[k - 1] / ((2.0 * k - 1) * (2.0 * k));
    Expr wave = coefficient[kTerms - 1] * z + coefficient[kTerms - 2];
    for (int k = kTerms - 3; k >= 0; --k) wave = wave * z + coefficient[k];
    for (int doubling = 0; doubling < 3; ++doubling) wave = 2.0 * sqr(wave) - 1.0;
    m.eq(Y, wave);
}

void Exponential::Equations(Model& m) {
    // Value and slope are both 0 at u = 0; u = 1 gives -0.718, but u = -1 only -0.368.
    m.eq(Y, 1.0 + 10 * (C - T1) - exp(10 * (C - T1)));
}

void Square::Members(tolvane::Members& m) {
    TOLVANE_ADD(X, "Input");
    TOLVANE_ADD(Y, "Signal");
}

void Square::Assignments(tolvane::Assignments& a) {
    a(X.SPEC(), RK_FIXED);
}

void Square::Equations(Model& m) {
    m.eq(Y, sqr(X));
}

} // namespace dynamic_test

TOLVANE_DEFINE(dynamic_test::ClockSignal);
TOLVANE_DEFINE(dynamic_test::Parabola);
TOLVANE_DEFINE(dynamic_test::Wave);
TOLVANE_DEFINE(dynamic_test::Exponential);
TOLVANE_DEFINE(dynamic_test::Square);
