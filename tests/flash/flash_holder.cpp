/*
 * Registers the holder's state members before the flash F that reads them, sizes X and Y by the
 * holder's component list, and starts the holder with the Vaporization form and equal mole
 * fractions in both phases.
 */
#include "flash_fixture.h"

void RK_FLASHHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(EFFTYPE);
    TOLVANE_ADD(HL);
    TOLVANE_ADD(HV);
    TOLVANE_ADD(LF);
    TOLVANE_ADD(MWV);
    TOLVANE_ADD(P);
    TOLVANE_ADD(RHOV);
    TOLVANE_ADD(T);
    TOLVANE_ADD(VF);
    TOLVANE_ADD(X);
    TOLVANE_ADD(Y);
    TOLVANE_ADD(F);
}

void RK_FLASHHOLDER::Dims() {
    tolvane::BindToComponents(X, *this);
    tolvane::BindToComponents(Y, *this);
}

// The enclosing model's own start: the efficiency form the flash reads, even compositions.
void RK_FLASHHOLDER::Assignments(tolvane::Assignments& a) {
    a(EFFTYPE, "Vaporization");
    tolvane::AssignEvenFractions(a, X, tolvane::Components(*this));
    tolvane::AssignEvenFractions(a, Y, tolvane::Components(*this));
}
