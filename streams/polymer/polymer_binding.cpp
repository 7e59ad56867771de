// Groups 1 to 69: the property sub-models bound to the stream while its inlet is free.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::BindingGroups(RK_POLYMERSTREAM& s, Model& m) {
    for (int group = 1; group <= 69; ++group) Pending(s, m, 1);
}
