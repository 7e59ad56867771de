#include "ports/molefraction_port_si.h"

#include "ports/port_components.h"

void RK_MOLEFRACTIONPORT_SI::Members(tolvane::Members& m) {
    m.add(EXPORTAS, "EXPORTAS");
    m.add(F, "F", "Molar flow rate");
    m.add(T, "T", "Temperature");
    m.add(P, "P", "Pressure");
    m.add(H, "H", "Molar enthalpy");
    m.add(V, "V", "Molar volume");
    m.add(Z, "Z", "Mole fractions");
}

void RK_MOLEFRACTIONPORT_SI::Dims() {
    tolvane::ports::BindToComponents(Z, *this);
}

void RK_MOLEFRACTIONPORT_SI::Assignments(tolvane::Assignments& a) {
    a(EXPORTAS, "MoleFractionPort");
}

TOLVANE_CONTAINER_DEFINE(RK_MOLEFRACTIONPORT_SI);
TOLVANE_CONTAINER_WRAPPERS(RK_MOLEFRACTIONPORT_SI);
