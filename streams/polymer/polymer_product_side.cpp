// Groups 80 and 81: the product side and the distribution abscissa.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::ProductSideGroups(RK_POLYMERSTREAM& s, Model& m) {
    m.number(164);
    Pending(s, m, 12);
    Pending(s, m, 3);
}
