// Group 79: the feed side.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::FeedGroup(RK_POLYMERSTREAM& s, Model& m) {
    m.number(102);
    Pending(s, m, 62);
}
