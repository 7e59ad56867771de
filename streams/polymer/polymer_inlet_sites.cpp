// The attributes of a free inlet with sites.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::InletSiteAttributes(RK_POLYMERSTREAM& s, Model& m) {
    m.number(225);
    Pending(s, m, 28);
}
