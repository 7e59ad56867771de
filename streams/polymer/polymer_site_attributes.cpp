// The derived attributes of the live, aggregate and dissociated polymer at each catalyst site and
// of the catalyst's sites, from the inlet's attributes per unit polymer (catalyst) mass flow; and
// the composite atactic fraction.
#include "streams/material/stream_terms.h"
#include "streams/polymer/polymer_attribute_terms.h"
#include "streams/polymer/polymer_groups.h"
#include "streams/polymer/polymer_site_states.h"
#include "streams/polymer/polymer_site_terms.h"

using namespace tolvane;
using namespace tolvane::polymer;

TOLVANE_POLYMERSTREAM_SITE_SUMS(TOLVANE_POLYMERSTREAM_DEFINE_SUM)

namespace {

// A stream flow per unit mass flow `rate`, scaled as the inlet attribute `attribute`.
template <class X, class R>
auto PerScaledFlow(RK_POLYMERSTREAM& s, X& flow, R& rate, const char* attribute) {
    return (flow / (rate + s.EPS)) / Scale(s, attribute);
}

// A stream flow per unit polymer mass flow with a fixed factor in place of a scale.
template <class X> auto PerPolymerFlow(RK_POLYMERSTREAM& s, double factor, X& flow) {
    return (factor * flow) / (s.RATE_POL + s.EPS);
}

// The polydispersity of each site: index times number average is the weight average.
template <class A>
void Polydispersity(RK_POLYMERSTREAM& s, Model& m, A& index, A& number, A& weight) {
    m.each(s.SITES, [&](int i) { m.eq(0.001 * (index(i) * number(i)), 0.001 * weight(i)); });
}

// A degree of polymerisation of each site from its molecular weight and segment weight.
template <class W, class D>
void DegreeFromWeight(RK_POLYMERSTREAM& s, Model& m, W& weight, W& segment, D& degree) {
    m.each(s.SITES,
           [&](int i) { m.eq((0.001 * weight(i)) / (segment(i) + s.EPS), 0.001 * degree(i)); });
}

// The zeroth and first moments and the average segment weight of each site from its segment
// flows and fractions, the three rows site by site.
template <class M, class F, class Fr, class W>
void SiteMomentSums(RK_POLYMERSTREAM& s, Model& m, M& zeroth, M& first, F& ends, F& segments,
                    Fr& fractions, W& segmentWeight) {
    m.each(s.SITES, [&](int i) {
        m.eq(zeroth(i), helper::Sum(s.SEGMENTS.Value(), AtSite(ends, i)));
        m.eq(first(i), helper::Sum(s.SEGMENTS.Value(), AtSite(segments, i)));
        m.eq(segmentWeight(i), helper::Sum(s.SEGMENTS.Value(),
                                           TimesTerm(AtSite(fractions, i), stream::Of(s.MWSEGS))));
    });
}

// The composite atactic fraction: the sites' atactic flows over all site segment flows.
void AtacticFraction(RK_POLYMERSTREAM& s, Model& m) {
    auto& in = s.IN_F;
    m.number(362);
    m.when(Selected(s.SITEATTS, "SATFLOW"), [&] {
        m.eq(s.ATFRAC, ((helper::Sum(s.SITES.Value(), SiteAttribute(in.POLSITE, "SATFLOW")) /
                         (s.EPS + helper::Sum(PairsOf(s.SEGMENTS, s.SITES),
                                              PairAttribute(in.POLSITESEG, "SSFLOW")))) *
                        Scale(s, "SATFLOW")) /
                           Scale(s, "SSFLOW"));
    });
}

// The live polymer at each site: its second moment with the composite one, then its segment
// flows with their moments; each block while its attributes are selected.
void LiveSites(RK_POLYMERSTREAM& s, Model& m) {
    auto& in = s.IN_F;
    const bool segments = BothSelected(s.SITESEGATTS, "LSEFLOW", "LSSFLOW");
    m.number(363);
    m.when(Selected(s.SITEATTS, "LSSMOM") && segments, [&] {
        m.each(s.SITES, [&](int i) {
            m.eq(PerScaledFlow(s, s.LSSMOM(i), s.RATE_POL, "LSSMOM"), in.POLSITE(i, "LSSMOM"));
        });
        m.eq(s.LSMOM, helper::Sum(s.SITES.Value(), OfSite(s.LSSMOM)));
        Polydispersity(s, m, s.LSPDI, s.LSDPN, s.LSDPW);
        DegreeFromWeight(s, m, s.LSMWW, s.LSMWSEG, s.LSDPW);
    });
    m.when(segments, [&] {
        DegreeFromWeight(s, m, s.LSMWN, s.LSMWSEG, s.LSDPN);
        m.each(s.SEGMENTS, [&](const char* g) {
            m.each(s.SITES, [&](int i) {
                m.eq(PerScaledFlow(s, s.LSEFLOW(g, i), s.RATE_POL, "LSEFLOW"),
                     in.POLSITESEG(g, i, "LSEFLOW"));
            });
        });
        m.each(s.SEGMENTS, [&](const char* g) {
            m.each(s.SITES, [&](int i) {
                m.eq(PerScaledFlow(s, s.LSSFLOW(g, i), s.RATE_POL, "LSSFLOW"),
                     in.POLSITESEG(g, i, "LSSFLOW"));
            });
        });
        SiteMomentSums(s, m, s.LSZMOM, s.LSFMOM, s.LSEFLOW, s.LSSFLOW, s.LSSFRAC, s.LSMWSEG);
    });
}

// The aggregate or dissociated polymer at each site, through fixed factors: the second moment
// (1000), the end-segment flows (1e9) and the segment flows (1e6).
void DerivedBoundSites(RK_POLYMERSTREAM& s, Model& m, const SiteState& state) {
    auto& in = s.IN_F;
    auto& ends = s.*state.endFlows;
    auto& segmentFlows = s.*state.segmentFlows;
    auto& segmentWeight = s.*state.segmentWeight;
    const bool segments = BothSelected(s.SITESEGATTS, state.ends, state.segments);
    m.when(Selected(s.SITEATTS, state.second) && segments, [&] {
        m.each(s.SITES, [&](int i) {
            m.eq(PerPolymerFlow(s, 1000.0, (s.*state.secondMoment)(i)),
                 in.POLSITE(i, state.second));
        });
        Polydispersity(s, m, s.*state.polydispersity, s.*state.numberAverage,
                       s.*state.weightAverage);
        DegreeFromWeight(s, m, s.*state.weightWeight, segmentWeight, s.*state.weightAverage);
    });
    m.when(segments, [&] {
        DegreeFromWeight(s, m, s.*state.numberWeight, segmentWeight, s.*state.numberAverage);
        m.each(s.SEGMENTS, [&](const char* g) {
            m.each(s.SITES, [&](int i) {
                m.eq(PerPolymerFlow(s, 1e9, ends(g, i)), in.POLSITESEG(g, i, state.ends));
            });
        });
        m.each(s.SEGMENTS, [&](const char* g) {
            m.each(s.SITES, [&](int i) {
                m.eq(PerPolymerFlow(s, 1e6, segmentFlows(g, i)),
                     in.POLSITESEG(g, i, state.segments));
            });
        });
        SiteMomentSums(s, m, s.*state.zerothMoment, s.*state.firstMoment, ends, segmentFlows,
                       s.*state.segmentFractions, segmentWeight);
    });
}

// The catalyst's potential and dead sites, then its vacant and inhibited sites at each site, per
// unit catalyst mass flow; each while its attribute is selected.
void CatalystSites(RK_POLYMERSTREAM& s, Model& m) {
    auto& in = s.IN_F;
    const auto whole = [&](RK_VarParam& flow, const char* attribute) {
        m.when(Selected(s.CATATTS, attribute), [&] {
            m.eq(PerScaledFlow(s, flow, s.RATE_CAT, attribute), in.CATSCALAR(attribute));
        });
    };
    const auto perSite = [&](auto& flows, const char* attribute) {
        m.when(Selected(s.CATSITEATTS, attribute), [&] {
            m.each(s.SITES, [&](int i) {
                m.eq(PerScaledFlow(s, flows(i), s.RATE_CAT, attribute), in.CATSITE(i, attribute));
            });
        });
    };
    m.number(391);
    whole(s.CPSFLOW, "CPSFLOW");
    whole(s.CDSFLOW, "CDSFLOW");
    perSite(s.CVSFLOW, "CVSFLOW");
    perSite(s.CISFLOW, "CISFLOW");
}

} // namespace

void polymer::DerivedSiteAttributes(RK_POLYMERSTREAM& s, Model& m) {
    m.number(362);
    AtacticFraction(s, m);
    LiveSites(s, m);
    m.number(373);
    DerivedBoundSites(s, m, kAggregateSites);
    m.number(382);
    DerivedBoundSites(s, m, kDissociatedSites);
    CatalystSites(s, m);
    m.number(395);
}
