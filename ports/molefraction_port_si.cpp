/*
 * Registers the interface variables, sizes the fractions by the component list and sets the export
 * mark. No starting fractions are assigned here, unlike in RK_MAINPORT.
 */
#include "ports/molefraction_port_si.h"

#include "frame/vocabulary/components.h"

void RK_MOLEFRACTIONPORT_SI::Members(tolvane::Members& m) {
    TOLVANE_ADD(EXPORTAS);
    TOLVANE_ADD(F, "Molar flow rate");
    TOLVANE_ADD(T, "Temperature");
    TOLVANE_ADD(P, "Pressure");
    TOLVANE_ADD(H, "Molar enthalpy");
    TOLVANE_ADD(V, "Molar volume");
    TOLVANE_ADD(Z, "Mole fractions");
}

void RK_MOLEFRACTIONPORT_SI::Dims() {
    // RK_CORVEXFEED fixes Z component by component, so it needs this index.
    tolvane::BindToComponents(Z, *this);
}

void RK_MOLEFRACTIONPORT_SI::Assignments(tolvane::Assignments& a) {
    a(EXPORTAS, "MoleFractionPort");
}

TOLVANE_DEFINE(RK_MOLEFRACTIONPORT_SI);
