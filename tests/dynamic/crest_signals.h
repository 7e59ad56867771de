#pragma once
// Signals that the rows compute from a state, each with a crest: model types of the crossing
// tests, written on the equation engine. Each reads its state through an input, fixed until a
// signal connects it, and computes its output Y, an algebraic variable, in one row.
#include "frame/container.h"

#include "brenik/generic.h"

namespace dynamic_test {

// A signal Y of the clock C, with a crest at C = T1.
class ClockSignal : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE C, Y;
    RK_REALPARAMETER T1;

    TOLVANE_TYPE(ClockSignal, RK_GENERICMODEL, "Model CLOCKSIGNAL\t1", Members, Assignments);
};

// Y = TOP - 50 (C - T1)^2: its crest TOP (0 unless given).
class Parabola : public ClockSignal {
public:
    RK_REALPARAMETER TOP;

    TOLVANE_TYPE(Parabola, ClockSignal, "Model PARABOLA\t1", Members, Assignments, Equations);
};

// Y = cos(10 (C - T1)): its crests 1, at C = T1 + 2 pi k / 10.
class Wave : public ClockSignal {
public:
    TOLVANE_TYPE(Wave, ClockSignal, "Model WAVE\t1", Equations);
};

// Y = 1 + u - exp(u), u = 10 (C - T1): its crest 0, steeper after it than before.
class Exponential : public ClockSignal {
public:
    TOLVANE_TYPE(Exponential, ClockSignal, "Model EXPONENTIAL\t1", Equations);
};

// Y = X^2.
class Square : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X, Y;

    TOLVANE_TYPE(Square, RK_GENERICMODEL, "Model SQUARE\t1", Members, Assignments, Equations);
};

} // namespace dynamic_test
