// A stream with catalyst sites and no polymer.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::CatalystOnlyAttributes(RK_POLYMERSTREAM& s, Model& m) {
    m.number(179);
    Pending(s, m, 18);
}
