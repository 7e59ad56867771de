#include "ports/main_port.h"

#include "ports/port_components.h"

void RK_MAINPORT::Members(tolvane::Members& m) {
    m.add(F, "F", "Molar flow rate");
    m.add(Z, "Z", "Mole fractions");
    m.add(T, "T", "Temperature");
    m.add(P, "P", "Pressure");
    m.add(H, "H", "Molar enthalpy");
}

void RK_MAINPORT::Dims() {
    tolvane::ports::BindToComponents(Z, *this);
}

void RK_MAINPORT::Assignments(tolvane::Assignments& a) {
    tolvane::ports::AssignEvenFractions(a, Z, tolvane::ports::Components(*this));
}

void RK_MOLEFRACTIONPORT::Members(tolvane::Members& m) {
    m.add(V, "V", "Molar Volume");
}

TOLVANE_CONTAINER_DEFINE(RK_MAINPORT);
TOLVANE_CONTAINER_WRAPPERS(RK_MAINPORT);
TOLVANE_CONTAINER_DEFINE(RK_MOLEFRACTIONPORT);
TOLVANE_CONTAINER_WRAPPERS(RK_MOLEFRACTIONPORT);
