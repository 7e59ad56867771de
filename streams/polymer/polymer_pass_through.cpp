// Groups 70 to 78: the pass-through, the outlet ties, the molecular weights and the mass density.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::PassThroughGroups(RK_POLYMERSTREAM& s, Model& m) {
    m.number(70);
    Pending(s, m, 24);
    for (int group = 71; group <= 78; ++group) Pending(s, m, 1);
}
