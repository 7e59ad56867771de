// The derived attributes of a connected inlet: the stream's averages, fractions and branching
// frequencies from the attributes that arrive through IN_F, composite without catalyst sites and
// per site with them, and the inlet's isomer, cross-link and catalyst attributes tied to the
// stream's own quantities.
#include "streams/polymer/polymer_attribute_terms.h"
#include "streams/polymer/polymer_derived_inlet_terms.h"
#include "streams/polymer/polymer_groups.h"
#include "streams/polymer/polymer_site_states.h"

#include <utility>

using namespace tolvane;

TOLVANE_POLYMERSTREAM_DERIVED_INLET_SUMS(TOLVANE_POLYMERSTREAM_DEFINE_SUM)

// Named rather than anonymous, so that batches of sources compiled together keep these apart
// from their neighbours' helpers.
namespace tolvane::polymer::derived_inlet {

using S = RK_POLYMERSTREAM;

// The constants of the aggregate and dissociated averages: the largest double below 1 and the
// double next above 1e-6, as the stream has always carried them.
constexpr double kBelowOne = 0.9999999999999999;
constexpr double kAboveMicro = 1.0000000000000002e-06;

// n / (EPS + d): a quotient whose denominator EPS keeps from zero.
template <class N, class D> auto Guarded(S& s, N&& n, D&& d) {
    return n / (s.EPS + d);
}
// (r * POLSCALES(a)) / POLSCALES(b): a ratio of the attributes a and b as the ports scale them.
template <class R> auto Scaled(S& s, R&& r, const char* a, const char* b) {
    return (r * Scale(s, a)) / Scale(s, b);
}

// F(j) = A(j) / (EPS + the sum of A over the segments), for each segment j of `segments`: the
// share of segment j in the attribute's total.
template <class F, class Term>
void SegmentShares(S& s, Model& m, const TXValue& segments, F fraction, Term term) {
    m.each(segments, [&](const char* j) {
        m.eq(fraction(j),
             Guarded(s, term(helper::AsOperand{}, j), helper::Sum(s.SEGMENTS.Value(), term)));
    });
}

// IN_F.POLSEG(j, attribute) = ((F(j) * base(j)) * POLSCALES("SFLOW")) / POLSCALES(attribute), for
// each segment j: an isomer or double-bond flow from its fraction of the segment flow `base`.
template <class A, class Base>
void FractionFlows(S& s, Model& m, const char* attribute, A& fraction, Base base) {
    m.when(Selected(s.SEGATTS, attribute), [&] {
        m.each(s.SEGMENTS, [&](const char* j) {
            m.eq(s.IN_F.POLSEG(j, attribute),
                 ((fraction(j) * base(j)) * Scale(s, "SFLOW")) / Scale(s, attribute));
        });
    });
}

// The averages, fractions and frequencies of the stream from the inlet's composite attributes.
void CompositeAverages(S& s, Model& m) {
    const auto flow = InletSegment(s, "SFLOW");
    const auto live = InletSegment(s, "LSFLOW");
    const auto liveEnds = InletSegment(s, "LEFLOW");
    const auto flows = [&] { return helper::Sum(s.SEGMENTS.Value(), flow); };
    // Guarded like the other segment shares, so that an inlet without segment flow gives zero
    // fractions rather than a quotient of zeros.
    SegmentShares(
        s, m, s.SEGMENTS.Value(), [&](const char* j) -> auto& { return s.SFRAC(j); }, flow);
    m.eq(s.MWSEG, helper::Sum(s.SEGMENTS.Value(), stream::Times(s.MWSEGS, s.SFRAC)));
    m.eq(0.001 * s.DPN,
         Scaled(s, Guarded(s, 0.001 * flows(), s.IN_F.POLSCALAR("ZMOM")), "SFLOW", "ZMOM"));
    m.when(Selected(s.ATTS, "SMOM"), [&] {
        m.eq(0.001 * s.DPW,
             Scaled(s, Guarded(s, 0.001 * s.IN_F.POLSCALAR("SMOM"), flows()), "SMOM", "SFLOW"));
    });
    m.when(Selected(s.ATTS, "TMOM"), [&] {
        m.eq(0.001 * s.DPZ,
             Scaled(s, Guarded(s, 0.001 * s.IN_F.POLSCALAR("TMOM"), s.IN_F.POLSCALAR("SMOM")),
                    "TMOM", "SMOM"));
    });
    for (auto [attribute, frequency] : {std::pair{"LCB", &S::FLCB}, std::pair{"SCB", &S::FSCB}})
        m.when(Selected(s.ATTS, attribute), [&] {
            m.eq(s.*frequency, Scaled(s, Guarded(s, 1000.0 * s.IN_F.POLSCALAR(attribute), flows()),
                                      attribute, "SFLOW"));
        });
    m.when(BothSelected(s.SEGATTS, "LSFLOW", "LEFLOW"), [&] {
        m.eq(0.001 * s.LDPN, Scaled(s,
                                    Guarded(s, 0.001 * helper::Sum(s.SEGMENTS.Value(), live),
                                            helper::Sum(s.SEGMENTS.Value(), liveEnds)),
                                    "LSFLOW", "LEFLOW"));
        m.eq(s.LPFRAC,
             Scaled(s,
                    Guarded(s, helper::Sum(s.SEGMENTS.Value(), liveEnds), s.IN_F.POLSCALAR("ZMOM")),
                    "LEFLOW", "ZMOM"));
        SegmentShares(
            s, m, s.SEGMENTS.Value(), [&](const char* j) -> auto& { return s.LSFRAC(j); }, live);
        SegmentShares(
            s, m, s.SEGMENTS.Value(), [&](const char* j) -> auto& { return s.LEFRAC(j); },
            liveEnds);
    });
    m.when(Selected(s.ATTS, "LSMOM"), [&] {
        m.eq(0.001 * s.LDPW, Scaled(s,
                                    Guarded(s, 0.001 * s.IN_F.POLSCALAR("LSMOM"),
                                            helper::Sum(s.SEGMENTS.Value(), live)),
                                    "LSMOM", "LSFLOW"));
    });
}

// The inlet's fragment, head-to-head, isomer, double-bond and cross-link attributes from the
// stream's quantities, and each segment's vinyl, cis and trans fractions and cross-link share
// adding up to 1.
void CompositeStructure(S& s, Model& m) {
    const auto flow = InletSegment(s, "SFLOW");
    m.when(Selected(s.ATTS, "FRAGFLOW"),
           [&] { m.eq(s.IN_F.POLSCALAR("FRAGFLOW"), s.FRAGFLOW / Scale(s, "FRAGFLOW")); });
    m.when(Selected(s.ATTS, "HTHFLOW"), [&] {
        m.eq(s.IN_F.POLSCALAR("HTHFLOW"),
             (s.HTHFRAC * ((helper::Sum(s.SEGMENTS.Value(), flow) * Scale(s, "SFLOW")) -
                           (s.IN_F.POLSCALAR("ZMOM") * Scale(s, "ZMOM")))) /
                 Scale(s, "HTHFLOW"));
    });
    const auto own = [&](const char* j) -> auto& {
        return s.IN_F.POLSEG(j, "SFLOW");
    };
    FractionFlows(s, m, "CIS-FLOW", s.CIS_FRAC, own);
    FractionFlows(s, m, "TRANSFLO", s.TRANSFRA, own);
    FractionFlows(s, m, "TDBFLOW", s.TDBFRAC,
                  [&](const char*) { return helper::Sum(s.SEGMENTS.Value(), flow); });
    m.when(Selected(s.SEGATTS, "TRANSFLO") && Selected(s.SEGATTS, "CIS-FLOW") &&
               Selected(s.SEGATTS, "XFLOW"),
           [&] {
               m.each(s.SEGMENTS, [&](const char* j) {
                   m.res(-1.0 +
                         (s.VINYLFRA(j) + ((s.CIS_FRAC(j) + s.TRANSFRA(j)) +
                                           ((s.XDENSITY(j) / (s.EPS + s.IN_F.POLSEG(j, "SFLOW"))) /
                                            Scale(s, "SFLOW")))));
               });
           });
    m.when(Selected(s.SEGATTS, "XFLOW"), [&] {
        m.each(s.SEGMENTS, [&](const char* j) {
            m.eq(s.IN_F.POLSEG(j, "XFLOW"), s.XDENSITY(j) / Scale(s, "XFLOW"));
        });
    });
}

// The site's averages and fractions of its aggregate or dissociated polymer; the port carries
// these attributes with fixed factors rather than scales.
void BoundSiteAverages(S& s, Model& m, int i, const SiteState& state) {
    const auto segments = InletSegmentAtSite(s, state.segments, i);
    const auto ends = InletSegmentAtSite(s, state.ends, i);
    m.when(BothSelected(s.SITESEGATTS, state.segments, state.ends), [&] {
        m.eq(0.001 * (s.*state.numberAverage)(i),
             Guarded(s, kBelowOne * helper::Sum(s.SEGMENTS.Value(), segments),
                     helper::Sum(s.SEGMENTS.Value(), ends)));
        m.eq((s.*state.share)(i), Guarded(s, kAboveMicro * helper::Sum(s.SEGMENTS.Value(), ends),
                                          s.IN_F.POLSITE(i, "SZMOM")));
        SegmentShares(
            s, m, s.SEGMENTS.Value(),
            [&](const char* j) -> auto& { return (s.*state.segmentFractions)(j, i); }, segments);
        SegmentShares(
            s, m, s.SEGMENTS.Value(),
            [&](const char* j) -> auto& { return (s.*state.endFractions)(j, i); }, ends);
    });
    m.when(Selected(s.SITEATTS, state.second), [&] {
        m.eq(
            0.001 * (s.*state.weightAverage)(i),
            Guarded(s, s.IN_F.POLSITE(i, state.second), helper::Sum(s.SEGMENTS.Value(), segments)));
    });
}

// The derived attributes of site i from the inlet's attributes of the site.
void SiteAverages(S& s, Model& m, int i) {
    const auto flow = InletSegmentAtSite(s, "SSFLOW", i);
    const auto flows = [&] { return helper::Sum(s.SEGMENTS.Value(), flow); };
    const auto live = InletSegmentAtSite(s, "LSSFLOW", i);
    const auto liveEnds = InletSegmentAtSite(s, "LSEFLOW", i);
    m.eq(0.001 * s.SDPN(i),
         Scaled(s, Guarded(s, 0.001 * flows(), s.IN_F.POLSITE(i, "SZMOM")), "SSFLOW", "SZMOM"));
    m.eq(s.SPFRAC(i), Guarded(s, flows(),
                              helper::Sum(PairsOf(s.SEGMENTS, s.SITES),
                                          PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"))));
    SegmentShares(
        s, m, s.SEGMENTS.Value(), [&](const char* j) -> auto& { return s.SSFRAC(j, i); }, flow);
    m.when(Selected(s.SITEATTS, "SSMOM"), [&] {
        m.eq(0.001 * s.SDPW(i),
             Scaled(s, Guarded(s, 0.001 * s.IN_F.POLSITE(i, "SSMOM"), flows()), "SSMOM", "SSFLOW"));
    });
    m.when(Selected(s.SITEATTS, "STMOM"), [&] {
        m.eq(0.001 * s.SDPZ(i),
             Scaled(s, Guarded(s, 0.001 * s.IN_F.POLSITE(i, "STMOM"), s.IN_F.POLSITE(i, "SSMOM")),
                    "STMOM", "SSMOM"));
    });
    for (auto [attribute, frequency] : {std::pair{"SLCB", &S::SFLCB}, std::pair{"SSCB", &S::SFSCB}})
        m.when(Selected(s.SITEATTS, attribute), [&] {
            m.eq((s.*frequency)(i),
                 Scaled(s, Guarded(s, 1000.0 * s.IN_F.POLSITE(i, attribute), flows()), attribute,
                        "SSFLOW"));
        });
    m.when(Selected(s.SITEATTS, "SATFLOW"), [&] {
        m.eq(s.SATFRAC(i),
             Scaled(s, Guarded(s, s.IN_F.POLSITE(i, "SATFLOW"), flows()), "SATFLOW", "SSFLOW"));
    });
    m.when(BothSelected(s.SITESEGATTS, "LSSFLOW", "LSEFLOW"), [&] {
        m.eq(0.001 * s.LSDPN(i), Scaled(s,
                                        Guarded(s, 0.001 * helper::Sum(s.SEGMENTS.Value(), live),
                                                helper::Sum(s.SEGMENTS.Value(), liveEnds)),
                                        "LSSFLOW", "LSEFLOW"));
        m.eq(s.LSPFRAC(i), Scaled(s,
                                  Guarded(s, helper::Sum(s.SEGMENTS.Value(), liveEnds),
                                          s.IN_F.POLSITE(i, "SZMOM")),
                                  "LSEFLOW", "SZMOM"));
        const TXValue segments = Intersection(s.SEGMENTS.Value(), s.SEGMENTS.Value());
        SegmentShares(
            s, m, segments, [&](const char* j) -> auto& { return s.LSSFRAC(j, i); }, live);
        SegmentShares(
            s, m, segments, [&](const char* j) -> auto& { return s.LSEFRAC(j, i); }, liveEnds);
    });
    m.when(Selected(s.SITEATTS, "LSSMOM"), [&] {
        m.eq(0.001 * s.LSDPW(i), Scaled(s,
                                        Guarded(s, 0.001 * s.IN_F.POLSITE(i, "LSSMOM"),
                                                helper::Sum(s.SEGMENTS.Value(), live)),
                                        "LSSMOM", "LSSFLOW"));
    });
    for (const SiteState* state : kBoundSites) BoundSiteAverages(s, m, i, *state);
    m.eq(s.SMWSEG(i),
         helper::Sum(s.SEGMENTS.Value(), TimesTerm(stream::Of(s.MWSEGS), AtSite(s.SSFRAC, i))));
}

// The stream's composite live polymer from its sites: the live flows summed over the sites, the
// live fractions, moments and averages from the inlet's site attributes.
void LiveComposites(S& s, Model& m) {
    const auto pairs = [&](const char* attribute) {
        return helper::Sum(PairsOf(s.SEGMENTS, s.SITES),
                           PairAttribute(s.IN_F.POLSITESEG, attribute));
    };
    m.when(BothSelected(s.SITESEGATTS, "LSSFLOW", "LSEFLOW"), [&] {
        m.each(s.SEGMENTS, [&](const char* j) {
            m.eq(s.LEFLOW(j), helper::Sum(s.SITES.Value(), AtSegment(s.LSEFLOW, j)));
            m.eq(s.LSFLOW(j), helper::Sum(s.SITES.Value(), AtSegment(s.LSSFLOW, j)));
            m.eq(s.LSFRAC(j),
                 Guarded(s, helper::Sum(s.SITES.Value(), InletSiteSegment(s, j, "LSSFLOW")),
                         pairs("LSSFLOW")));
            m.eq(s.LEFRAC(j),
                 Guarded(s, helper::Sum(s.SITES.Value(), InletSiteSegment(s, j, "LSEFLOW")),
                         pairs("LSEFLOW")));
        });
        m.eq(s.LZMOM, helper::Sum(s.SEGMENTS.Value(), stream::Of(s.LEFLOW)));
        m.eq(s.LFMOM, helper::Sum(s.SEGMENTS.Value(), stream::Of(s.LSFLOW)));
        m.eq(0.001 * s.LDPN, Scaled(s, Guarded(s, 0.001 * pairs("LSSFLOW"), pairs("LSEFLOW")),
                                    "LSSFLOW", "LSEFLOW"));
        m.eq(s.LPFRAC, Scaled(s,
                              Guarded(s, pairs("LSEFLOW"),
                                      helper::Sum(s.SITES.Value(), InletSite(s, "SZMOM"))),
                              "LSEFLOW", "SZMOM"));
    });
}

} // namespace tolvane::polymer::derived_inlet

void polymer::DerivedCompositeFromInlet(RK_POLYMERSTREAM& s, Model& m) {
    m.number(254);
    derived_inlet::CompositeAverages(s, m);
    m.number(266);
    derived_inlet::CompositeStructure(s, m);
}

void polymer::DerivedSiteFromInlet(RK_POLYMERSTREAM& s, Model& m) {
    m.number(273);
    m.each(s.SITES, [&](int i) { derived_inlet::SiteAverages(s, m, i); });
    m.number(297);
    derived_inlet::LiveComposites(s, m);
    m.number(305);
    CatalystSiteFractions(s, m);
}
