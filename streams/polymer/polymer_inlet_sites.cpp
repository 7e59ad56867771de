// The attributes of a free inlet with catalyst sites: the inlet's site and site-segment
// attributes from the stream's per-site fractions, degrees of polymerisation, branching and the
// live, aggregate and dissociated polymer at each site; the moments the property sub-models take
// as sums over the sites; then the catalyst's site fractions and initiator flows.
#include "streams/material/stream_terms.h"
#include "streams/polymer/polymer_attribute_terms.h"
#include "streams/polymer/polymer_groups.h"
#include "streams/polymer/polymer_site_states.h"
#include "streams/polymer/polymer_site_terms.h"

using namespace tolvane;
using namespace tolvane::polymer;

namespace {

// The fraction, chain length and moments of each site, and the composite moments.
void InletSiteMoments(RK_POLYMERSTREAM& s, Model& m) {
    auto& in = s.IN_F;
    m.number(225);
    m.each(s.SITES, [&](int i) {
        m.eq(s.SPFRAC(i), (s.SDPN(i) * s.SMWSEG(i)) * (in.POLSITE(i, "SZMOM") * Scale(s, "SZMOM")));
    });
    m.eq(s.ZMOMC, 1000.0 * (helper::Sum(s.SITES.Value(), SiteAttribute(in.POLSITE, "SZMOM")) *
                            Scale(s, "SZMOM")));
    m.each(s.SEGMENTS, [&](const char* g) {
        m.eq(s.SFLOWC(g),
             1000.0 * (helper::Sum(s.SITES.Value(), SiteAttributeAt(in.POLSITESEG, g, "SSFLOW")) *
                       Scale(s, "SSFLOW")));
    });
    m.each(s.SITES, [&](int i) {
        m.each(s.SEGMENTS, [&](const char* g) {
            m.eq(s.SSFRAC(g, i) * s.SPFRAC(i),
                 (in.POLSITESEG(g, i, "SSFLOW") * Scale(s, "SSFLOW")) * s.SMWSEG(i));
        });
        m.eq(s.SMWSEG(i),
             helper::Sum(s.SEGMENTS.Value(), TimesTerm(stream::Of(s.MWSEGS), AtSite(s.SSFRAC, i))));
    });
    m.when(
        Selected(s.SITEATTS, "SSMOM"),
        [&] {
            m.eq(s.SMOMC, helper::Sum(s.SITES.Value(), SiteAttribute(in.POLSITE, "SSMOM")) *
                              Scale(s, "SSMOM"));
            m.each(s.SITES, [&](int i) {
                m.eq(0.001 * (s.SDPW(i) * s.SPFRAC(i)),
                     0.001 * ((in.POLSITE(i, "SSMOM") * Scale(s, "SSMOM")) * s.SMWSEG(i)));
            });
        },
        [&] { m.eq0(s.SMOMC); });
    m.when(Selected(s.SITEATTS, "STMOM"), [&] {
        m.each(s.SITES, [&](int i) {
            m.eq(((s.SDPZ(i) * in.POLSITE(i, "SSMOM")) * Scale(s, "SSMOM")) / Scale(s, "STMOM"),
                 in.POLSITE(i, "STMOM"));
        });
    });
}

// The branching frequencies (per 1000 segments) and the atactic fraction of each site.
void SiteBranching(RK_POLYMERSTREAM& s, Model& m) {
    auto& in = s.IN_F;
    const auto branching = [&](auto& frequency, const char* attribute) {
        m.when(Selected(s.SITEATTS, attribute), [&] {
            m.each(s.SITES, [&](int i) {
                m.eq((frequency(i) * s.SPFRAC(i)) /
                         (1000.0 * (Scale(s, attribute) * (s.SMWSEG(i) + s.EPS))),
                     in.POLSITE(i, attribute));
            });
        });
    };
    m.number(234);
    branching(s.SFLCB, "SLCB");
    branching(s.SFSCB, "SSCB");
    m.when(Selected(s.SITEATTS, "SATFLOW"), [&] {
        m.each(s.SITES, [&](int i) {
            m.eq((s.SATFRAC(i) * s.SPFRAC(i)) / (Scale(s, "SATFLOW") * (s.SMWSEG(i) + s.EPS)),
                 in.POLSITE(i, "SATFLOW"));
        });
    });
}

// The live polymer at each site, through the scales of the zeroth moment and its own attributes.
void InletLiveSites(RK_POLYMERSTREAM& s, Model& m) {
    auto& in = s.IN_F;
    m.number(237);
    m.when(BothSelected(s.SITESEGATTS, "LSSFLOW", "LSEFLOW"), [&] {
        m.each(s.SITES, [&](int i) {
            m.each(s.SEGMENTS, [&](const char* g) {
                m.eq(in.POLSITESEG(g, i, "LSSFLOW"),
                     ((s.LSSFRAC(g, i) * s.LSDPN(i)) *
                      ((s.LSPFRAC(i) * in.POLSITE(i, "SZMOM")) * Scale(s, "SZMOM"))) /
                         Scale(s, "LSSFLOW"));
            });
            m.each(s.SEGMENTS, [&](const char* g) {
                m.eq(in.POLSITESEG(g, i, "LSEFLOW"),
                     ((s.LSEFRAC(g, i) * s.LSPFRAC(i)) *
                      (in.POLSITE(i, "SZMOM") * Scale(s, "SZMOM"))) /
                         Scale(s, "LSEFLOW"));
            });
        });
    });
    m.when(Selected(s.SITEATTS, "LSSMOM"), [&] {
        m.each(s.SITES, [&](int i) {
            m.eq(in.POLSITE(i, "LSSMOM"),
                 ((s.LSDPN(i) * s.LSPFRAC(i)) *
                  ((in.POLSITE(i, "SZMOM") * Scale(s, "SZMOM")) * s.LSDPW(i))) /
                     Scale(s, "LSSMOM"));
        });
    });
}

// The aggregate or dissociated polymer at each site: its segment flows (factor 1000), end-segment
// flows (factor 1e6) and second moment, without scales.
void InletBoundSites(RK_POLYMERSTREAM& s, Model& m, const SiteState& state) {
    auto& in = s.IN_F;
    auto& segments = s.*state.segmentFractions;
    auto& ends = s.*state.endFractions;
    auto& share = s.*state.share;
    auto& number = s.*state.numberAverage;
    m.when(BothSelected(s.SITESEGATTS, state.segments, state.ends), [&] {
        m.each(s.SITES, [&](int i) {
            m.each(s.SEGMENTS, [&](const char* g) {
                m.eq(in.POLSITESEG(g, i, state.segments),
                     1000.0 * ((segments(g, i) * number(i)) * (share(i) * in.POLSITE(i, "SZMOM"))));
            });
            m.each(s.SEGMENTS, [&](const char* g) {
                m.eq(in.POLSITESEG(g, i, state.ends),
                     1e6 * ((ends(g, i) * share(i)) * in.POLSITE(i, "SZMOM")));
            });
        });
    });
    m.when(Selected(s.SITEATTS, state.second), [&] {
        m.each(s.SITES, [&](int i) {
            m.eq(in.POLSITE(i, state.second),
                 (number(i) * share(i)) * (in.POLSITE(i, "SZMOM") * (s.*state.weightAverage)(i)));
        });
    });
}

} // namespace

void polymer::InletSiteAttributes(RK_POLYMERSTREAM& s, Model& m) {
    m.number(225);
    InletSiteMoments(s, m);
    SiteBranching(s, m);
    InletLiveSites(s, m);
    m.number(240);
    for (const SiteState* state : kBoundSites) InletBoundSites(s, m, *state);
    m.number(246);
    CatalystSiteFractions(s, m);
    InitiatorFlows(s, m);
    m.number(253);
}
