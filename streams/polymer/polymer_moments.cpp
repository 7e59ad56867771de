// Group 83: the polymer moments of the stream passed to its property sub-model and its sensor,
// and, behind a connected inlet, taken from the inlet's polymer attributes.
#include "frame/builtins.h"
#include "frame/vocabulary/ports.h"
#include "streams/polymer/polymer_groups.h"
#include "streams/polymer/polymer_inlet_terms.h"
#include "streams/polymer/polymer_stream_steps.h"

using namespace tolvane;

namespace {

// The moments of the sub-model or sensor `x` are the stream's, over the segments both hold.
template <class X> void MomentTies(RK_POLYMERSTREAM& s, Model& m, X& x) {
    m.eq(x.ZMOMC, s.ZMOMC);
    m.each(Intersection(x.SEGMENTS.Value(), s.SEGMENTS.Value()),
           [&](const char* j) { m.eq(x.SFLOWC(j), s.SFLOWC(j)); });
    m.eq(x.SMOMC, s.SMOMC);
}

bool Holds(const RK_SetBase& set, const char* name) {
    return set_contains(name, &set.Value()) != 0;
}

// The moments from the inlet's composite attributes, each per unit polymer flow over its scale
// (zeroth moment and segment flows in thousandths); the second moment is 0 while not tracked.
void CompositeMoments(RK_POLYMERSTREAM& s, Model& m) {
    m.eq(0.001 * s.ZMOMC / s.POLSCALES("ZMOM"), s.IN_F.POLSCALAR("ZMOM"));
    m.each(s.SEGMENTS, [&](const char* j) {
        m.eq(0.001 * s.SFLOWC(j) / s.POLSCALES("SFLOW"), s.IN_F.POLSEG(j, "SFLOW"));
    });
    m.when(
        Holds(s.ATTS, "SMOM"),
        [&] { m.eq(s.SMOMC / s.POLSCALES("SMOM"), s.IN_F.POLSCALAR("SMOM")); },
        [&] { m.eq0(s.SMOMC); });
}

// The moments from the inlet's site attributes summed over the sites, each by its scale (zeroth
// moment and segment flows in thousands); the second moment is 0 while not tracked.
void SiteMoments(RK_POLYMERSTREAM& s, Model& m) {
    const TXValue& sites = s.SITES.Value();
    m.eq(s.ZMOMC,
         1000.0 * (helper::Sum(sites, polymer::InletSite(s, "SZMOM")) * s.POLSCALES("SZMOM")));
    m.each(s.SEGMENTS, [&](const char* j) {
        m.eq(s.SFLOWC(j), 1000.0 * (helper::Sum(sites, polymer::InletSiteSegment(s, j, "SSFLOW")) *
                                    s.POLSCALES("SSFLOW")));
    });
    m.when(
        Holds(s.SITEATTS, "SSMOM"),
        [&] {
            m.eq(s.SMOMC,
                 helper::Sum(sites, polymer::InletSite(s, "SSMOM")) * s.POLSCALES("SSMOM"));
        },
        [&] { m.eq0(s.SMOMC); });
}

} // namespace

// The ties of the one property sub-model that a free inlet selects, tried in the order of the
// phases.
#define TOLVANE_POLYMERSTREAM_MOMENT_TIES_(NAME, ARRAY)                                            \
    m.when(Selects(s, stream::submodel::NAME), [&] { MomentTies(s, m, s.NAME(1)); });
#define TOLVANE_POLYMERSTREAM_MOMENT_TIES(NAME, ARRAY, PHASE, SWITCH)                              \
    TOLVANE_POLYMERSTREAM_PLAIN_##SWITCH(TOLVANE_POLYMERSTREAM_MOMENT_TIES_, NAME, ARRAY)

void polymer::MomentGroup(RK_POLYMERSTREAM& s, Model& m) {
    m.number(395);
    m.when(HasPolymer(s), [&] {
        TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_POLYMERSTREAM_MOMENT_TIES)
        m.number(413);
        m.when(stream::SensorActive(s), [&] {
            MomentTies(s, m, s.SSENSOR(1));
            m.when(Connected(s.IN_F), [&] {
                m.when(
                    s.SITES.Size() == 0, [&] { CompositeMoments(s, m); },
                    [&] { SiteMoments(s, m); });
            });
        });
    });
}

#undef TOLVANE_POLYMERSTREAM_MOMENT_TIES_
#undef TOLVANE_POLYMERSTREAM_MOMENT_TIES
