// The polymer mass flow and the derived attributes.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::PolymerMassFlow(RK_POLYMERSTREAM& s, Model& m) {
    m.number(309);
    Pending(s, m, 1);
}

void polymer::DerivedCompositeAttributes(RK_POLYMERSTREAM& s, Model& m) {
    m.number(310);
    Pending(s, m, 20);
}

void polymer::DerivedSiteMoments(RK_POLYMERSTREAM& s, Model& m) {
    m.number(330);
    Pending(s, m, 32);
}
