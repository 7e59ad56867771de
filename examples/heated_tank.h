#pragma once
// The example's stirred tank, whose temperature T lags, with time constant TAU hours, toward the
// ambient temperature TAMB plus GAIN per percent of its heater's power Q. A model type of the
// program's own, written on the library's frame; the tests run the very same type. One source
// file of a program includes it.
#include "brenik/generic.h"
#include "frame/container.h"

class HeatedTank : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE T, Q;
    RK_REALPARAMETER TAU, TAMB, GAIN;

    TOLVANE_TYPE(HeatedTank, RK_GENERICMODEL, "Model HEATEDTANK\t1", Members, Assignments,
                 Equations);
};

inline void HeatedTank::Members(tolvane::Members& m) {
    TOLVANE_ADD(T, "Temperature");
    TOLVANE_ADD(Q, "Heater power, percent");
    TOLVANE_ADD(TAU, "Time constant, hours");
    TOLVANE_ADD(TAMB, "Ambient temperature");
    TOLVANE_ADD(GAIN, "Temperature rise per percent of heater power");
}

inline void HeatedTank::Assignments(tolvane::Assignments& a) {
    a(T, 40.0);
    a(TAU, 0.1);
    a(TAMB, 20.0);
    a(GAIN, 0.6);
}

inline void HeatedTank::Equations(tolvane::Model& m) {
    m.eq(TAU * tolvane::der(T) + T, TAMB + GAIN * Q);
}

TOLVANE_DEFINE(HeatedTank);
