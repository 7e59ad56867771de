// The attribute ties and the attributes of a free inlet without sites.
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::AttributeTies(RK_POLYMERSTREAM& s, Model& m) {
    m.number(197);
    Pending(s, m, 7);
}

void polymer::InletSegmentWeights(RK_POLYMERSTREAM& s, Model& m) {
    m.number(204);
    Pending(s, m, 1);
}

void polymer::InletCompositeAttributes(RK_POLYMERSTREAM& s, Model& m) {
    m.number(205);
    Pending(s, m, 20);
}

void polymer::DerivedSegmentWeights(RK_POLYMERSTREAM& s, Model& m) {
    m.number(253);
    Pending(s, m, 1);
}
