#pragma once
// The component sets the four-phase flash's rows loop over, each within the component list (a
// name of POLYMER or MONSET outside it has no composition to hold): the ordinary components (not
// in POLYMER), the polymer components, MONSET's components, and the ordinary ones outside MONSET,
// which the partition with the second liquid places.
#include "properties/flash/four_phase/props_flash4.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/sets.h"

namespace tolvane::flash4 {

struct ComponentSets {
    TXValue ordinary, polymers, monomers, partitioned;
};

inline ComponentSets SetsOf(RK_PROPS_FLASH4& h) {
    const TXValue& c = Components(h);
    ComponentSets s{Difference(c, h.POLYMER.Value()),
                    Intersection(h.POLYMER.Value(), c),
                    Intersection((*h.MONSET).Value(), c),
                    {}};
    s.partitioned = Difference(s.ordinary, s.monomers);
    return s;
}

} // namespace tolvane::flash4
