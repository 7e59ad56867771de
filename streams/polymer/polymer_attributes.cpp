// Group 82: which blocks of the polymer and catalyst attributes a stream holds. A stream without
// polymer holds the catalyst block only when it has catalyst sites; a stream with polymer ties
// its outlet's attributes to its inlet's, states the attributes of a free inlet, and, when asked
// for derived attributes, derives them (from a connected inlet first).
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

void polymer::AttributeGroup(RK_POLYMERSTREAM& s, Model& m) {
    m.number(179);
    const bool sites = s.SITES.Size() > 0;
    const bool inletFree = !Connected(s.IN_F);
    m.when(
        is(s.POLYMER_IN_STREAM, "No"),
        [&] {
            m.when(is(s.CATALYST_IN_STREAM, "Yes") && sites, [&] { CatalystOnlyAttributes(s, m); });
        },
        [&] {
            AttributeTies(s, m);
            m.when(inletFree, [&] {
                InletSegmentWeights(s, m);
                m.when(
                    !sites, [&] { InletCompositeAttributes(s, m); },
                    [&] { InletSiteAttributes(s, m); });
            });
            m.when(is(s.DERIVEDATTRIBUTES, "YES"), [&] {
                m.when(!inletFree, [&] {
                    DerivedSegmentWeights(s, m);
                    m.when(
                        !sites, [&] { DerivedCompositeFromInlet(s, m); },
                        [&] { DerivedSiteFromInlet(s, m); });
                });
                PolymerMassFlow(s, m);
                m.when(
                    !sites, [&] { DerivedCompositeAttributes(s, m); },
                    [&] {
                        DerivedSiteMoments(s, m);
                        DerivedSiteAttributes(s, m);
                    });
            });
        });
}
