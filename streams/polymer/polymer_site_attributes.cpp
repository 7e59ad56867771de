// The live, aggregate, dissociated and catalyst site attributes.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::DerivedSiteAttributes(RK_POLYMERSTREAM& s, Model& m) {
    m.number(362);
    Pending(s, m, 33);
}
