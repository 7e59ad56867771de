/*
 * Supplies small differential models whose solutions can be worked out by hand. For each type,
 * Members registers the variables and parameters under their labels, Assignments gives the default
 * specs and values, and Equations states the rows. Lag, Total, Heating and the two delayed lags
 * are driven by an input that is fixed by default; Touch, Pulse and Sine have none and move on
 * from the starting values they assign to their own states.
 */
#include "first_order_models.h"

#include "procedures/machinery/procedure_call_site.h"
#include "procedures/utility/utility_procedures.h"

using namespace tolvane;

namespace dynamic_test {

void Lag::Members(tolvane::Members& m) {
    TOLVANE_ADD(X, "Lagged value");
    TOLVANE_ADD(U, "Input");
    TOLVANE_ADD(SOLMODE, "Solution mode");
    TOLVANE_ADD(TAU, "Time constant");
}

void Lag::Assignments(tolvane::Assignments& a) {
    a(U.SPEC(), RK_FIXED);
    a(TAU, 0.5);
}

void Lag::Equations(Model& m) {
    m.eq(TAU * der(X) + X, U);
    // The procedure supplies SOLMODE, which is why it is not fixed in Assignments: this call is
    // the second row, for the second unknown.
    m.call(Procedure<RKProc_PSOLMODE>(0, [this](auto& p) { p.Argument(SOLMODE); }), 4102, 0);
}

void Total::Members(tolvane::Members& m) {
    TOLVANE_ADD(V, "Total");
    TOLVANE_ADD(RATE, "Rate of change");
}

void Total::Assignments(tolvane::Assignments& a) {
    a(RATE.SPEC(), RK_FIXED);
}

void Total::Equations(Model& m) {
    m.eq(der(V), RATE);
}

void Heating::Members(tolvane::Members& m) {
    TOLVANE_ADD(H, "Enthalpy");
    TOLVANE_ADD(Q, "Heater power, percent");
    TOLVANE_ADD(GAIN, "Enthalpy per hour and percent");
    TOLVANE_ADD(BALANCE, "Power that holds the enthalpy");
}

void Heating::Assignments(tolvane::Assignments& a) {
    a(Q.SPEC(), RK_FIXED);
    a(GAIN, 1e-3);
    a(BALANCE, 50.0);
}

void Heating::Equations(Model& m) {
    // At the default BALANCE of 50, Q = 80 gives 0.001 * 30 = 0.03 per hour, and Q = 0 gives
    // -0.05.
    m.eq(der(H), GAIN * (Q - BALANCE));
}

void Touch::Members(tolvane::Members& m) {
    TOLVANE_ADD(V, "Clock");
    TOLVANE_ADD(A, "Root");
    TOLVANE_ADD(B, "Its twin");
    TOLVANE_ADD(C, "Constant");
    TOLVANE_ADD(D, "Slope");
}

void Touch::Assignments(tolvane::Assignments& a) {
    a(V, 0.0);
    a(A, 0.0);
    a(B, 0.0);
    a(C, 0.0);
    a(D, 0.0);
}

void Touch::Equations(Model& m) {
    m.eq(der(V), 1.0);
    // Together with A = B this is A squared = C + D V. With C = -1 and D = 1 there is no real root
    // before V = 1, a double root at 0 there, and two roots of opposite sign after it.
    m.eq(A * B, C + D * V);
    m.eq(A, B);
}

void DelayedLag::Members(tolvane::Members& m) {
    TOLVANE_ADD(X, "Lagged value");
    TOLVANE_ADD(U, "Input");
    TOLVANE_ADD(TAU, "Time constant and delay");
}

void DelayedLag::Assignments(tolvane::Assignments& a) {
    a(U.SPEC(), RK_FIXED);
    a(TAU, 0.5);
}

void DelayedLag::Equations(Model& m) {
    // One TAU sets both the lag and the delay, so a step of U at time t first moves X at t + TAU.
    m.eq(TAU * der(X) + X, delay_value(U, TAU));
}

void DelayedGain::Members(tolvane::Members& m) {
    TOLVANE_ADD(X, "Lagged value");
    TOLVANE_ADD(U, "Input");
    TOLVANE_ADD(TAU, "Time constant and delay");
    TOLVANE_ADD(GAIN, "Gain");
}

void DelayedGain::Assignments(tolvane::Assignments& a) {
    a(U.SPEC(), RK_FIXED);
    a(TAU, 0.5);
    a(GAIN, 2.0);
}

void DelayedGain::Equations(Model& m) {
    // The delay is applied to the product, not to U, which makes its argument an expression.
    m.eq(TAU * der(X) + X, delay_value(GAIN * U, TAU));
}

void Pulse::Members(tolvane::Members& m) {
    TOLVANE_ADD(TIME, "Time since the start");
    TOLVANE_ADD(OUT, "Signal");
    TOLVANE_ADD(ON, "Time of the step up");
    TOLVANE_ADD(OFF, "Time of the step down");
    TOLVANE_ADD(LOW, "Signal outside the pulse");
    TOLVANE_ADD(HIGH, "Signal during the pulse");
}

void Pulse::Assignments(tolvane::Assignments& a) {
    a(TIME, 0.0);
    a(ON, 1.0);
    a(OFF, 2.0);
    a(LOW, 0.0);
    a(HIGH, 1.0);
}

void Pulse::Equations(Model& m) {
    m.eq(der(TIME), 1.0);
    // The interval is half open: with the defaults OUT is HIGH at exactly 1 and LOW again at
    // exactly 2. Both branches hold one equation for OUT, so the count of rows does not change at
    // a switch.
    m.add(If(TIME >= ON && TIME < OFF, Eq(OUT, HIGH), Eq(OUT, LOW)));
}

void Sine::Members(tolvane::Members& m) {
    TOLVANE_ADD(S, "Sine of the turning angle");
    TOLVANE_ADD(C, "Cosine of the turning angle");
    TOLVANE_ADD(OUT, "Signal");
    TOLVANE_ADD(W, "Angular frequency");
    TOLVANE_ADD(AMP, "Amplitude");
}

void Sine::Assignments(tolvane::Assignments& a) {
    // The start has to lie on the unit circle, because the two rows keep S squared + C squared
    // constant: its rate is 2 S W C - 2 C W S = 0.
    a(S, 0.0);
    a(C, 1.0);
    a(W, 10.0);
    a(AMP, 1.0);
}

void Sine::Equations(Model& m) {
    m.eq(der(S), W * C);
    m.eq(der(C), -(W * S));
    m.eq(OUT, AMP * S);
}

} // namespace dynamic_test

TOLVANE_DEFINE(dynamic_test::Lag);
TOLVANE_DEFINE(dynamic_test::Total);
TOLVANE_DEFINE(dynamic_test::Heating);
TOLVANE_DEFINE(dynamic_test::Touch);
TOLVANE_DEFINE(dynamic_test::DelayedLag);
TOLVANE_DEFINE(dynamic_test::Pulse);
TOLVANE_DEFINE(dynamic_test::DelayedGain);
TOLVANE_DEFINE(dynamic_test::Sine);
