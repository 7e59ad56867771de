#pragma once
// Small model types of the dynamic-run tests, written on the equation engine.
#include "frame/container.h"

#include "brenik/generic.h"

namespace dynamic_test {

// TAU dX/dt + X = U: a first-order lag of the fixed input U; SOLMODE is the host's solution mode.
class Lag : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X, U, SOLMODE;
    RK_REALPARAMETER TAU;

    TOLVANE_TYPE(Lag, RK_GENERICMODEL, "Model LAG\t1", Members, Assignments, Equations);
};

// dV/dt = RATE: a running total, which no row names but through its derivative.
class Total : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE V, RATE;

    TOLVANE_TYPE(Total, RK_GENERICMODEL, "Model TOTAL\t1", Members, Assignments, Equations);
};

// dH/dt = GAIN (Q - BALANCE): an enthalpy that a heater's power Q (percent) raises above its
// balance and lets fall below it.
class Heating : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE H, Q;
    RK_REALPARAMETER GAIN, BALANCE;

    TOLVANE_TYPE(Heating, RK_GENERICMODEL, "Model HEATING\t1", Members, Assignments, Equations);
};

// The lag of its input delayed by TAU.
class DelayedLag : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X, U;
    RK_REALPARAMETER TAU;

    TOLVANE_TYPE(DelayedLag, RK_GENERICMODEL, "Model DELAYEDLAG\t1", Members, Assignments,
                 Equations);
};

// The lag of its input times GAIN, the product delayed by TAU: a delay of an expression.
class DelayedGain : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X, U;
    RK_REALPARAMETER TAU, GAIN;

    TOLVANE_TYPE(DelayedGain, RK_GENERICMODEL, "Model DELAYEDGAIN\t1", Members, Assignments,
                 Equations);
};

// A clock TIME (dTIME/dt = 1, from 0) and a signal OUT that is LOW before time ON, HIGH from
// ON to OFF, and LOW again after OFF: a step up and a step down.
class Pulse : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE TIME, OUT;
    RK_REALPARAMETER ON, OFF, LOW, HIGH;

    TOLVANE_TYPE(Pulse, RK_GENERICMODEL, "Model PULSE\t1", Members, Assignments, Equations);
};

// OUT = AMP sin(W t): AMP times the sine S of the unit circle S, C that turns at W from S = 0,
// C = 1 (dS/dt = W C, dC/dt = -W S).
class Sine : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE S, C, OUT;
    RK_REALPARAMETER W, AMP;

    TOLVANE_TYPE(Sine, RK_GENERICMODEL, "Model SINE\t1", Members, Assignments, Equations);
};

// dV/dt = 1 from V = 0, and A = B with A B = C + D V: where A = B = 0 the first row's slopes, B
// and A, vanish and the Jacobian is singular; the rows are consistent there only where C + D V = 0.
class Touch : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE V, A, B;
    RK_REALPARAMETER C, D;

    TOLVANE_TYPE(Touch, RK_GENERICMODEL, "Model TOUCH\t1", Members, Assignments, Equations);
};

} // namespace dynamic_test
