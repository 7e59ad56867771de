// Group 83: the polymer moments of the property sub-models and the sensor.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::MomentGroup(RK_POLYMERSTREAM& s, Model& m) {
    m.number(395);
    Pending(s, m, 29);
}
