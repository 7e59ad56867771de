/*
 * Registers the flow, composition and state of the material ports, binds the fractions to the
 * component list and hands them to the even-fraction assignment.
 */
#include "ports/main_port.h"

#include "frame/vocabulary/components.h"

void RK_MAINPORT::Members(tolvane::Members& m) {
    TOLVANE_ADD(F, "Molar flow rate");
    TOLVANE_ADD(Z, "Mole fractions");
    TOLVANE_ADD(T, "Temperature");
    TOLVANE_ADD(P, "Pressure");
    TOLVANE_ADD(H, "Molar enthalpy");
}

void RK_MAINPORT::Dims() {
    tolvane::BindToComponents(Z, *this);
}

void RK_MAINPORT::Assignments(tolvane::Assignments& a) {
    tolvane::AssignEvenFractions(a, Z, tolvane::Components(*this));
}

void RK_MOLEFRACTIONPORT::Members(tolvane::Members& m) {
    // Only the volume is added at this level; the other variables are RK_MAINPORT's.
    TOLVANE_ADD(V, "Molar Volume");
}

TOLVANE_DEFINE(RK_MAINPORT);
TOLVANE_DEFINE(RK_MOLEFRACTIONPORT);
