// The derived attributes of a connected inlet.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::DerivedCompositeFromInlet(RK_POLYMERSTREAM& s, Model& m) {
    m.number(254);
    Pending(s, m, 19);
}

void polymer::DerivedSiteFromInlet(RK_POLYMERSTREAM& s, Model& m) {
    m.number(273);
    Pending(s, m, 36);
}
