// The polymer mass flow and the derived attributes: the stream's attribute flows from the inlet's
// attributes per unit polymer mass flow, the moments as sums of their parts, and the averages
// (degrees of polymerisation, molecular weights, polydispersities, branching frequencies) that
// follow from them, without sites or resolved by site.
#include "streams/polymer/polymer_attribute_terms.h"
#include "streams/polymer/polymer_derived_inlet_terms.h"
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;
using namespace tolvane::polymer;

namespace {

// The stream's flow X carried per unit polymer mass flow over the attribute's scale: the inlet's
// value P of the attribute `name`.
template <class X, class P>
void InletTie(RK_POLYMERSTREAM& s, Model& m, X& x, const char* name, P& p) {
    m.eq(x / (s.RATE_POL + s.EPS) / Scale(s, name), p);
}

// The average molecular weight M from the degree of polymerisation D and the average segment
// molecular weight W (both sides in thousands).
template <class M, class W, class D>
void MolecularWeight(RK_POLYMERSTREAM& s, Model& m, M& mw, W& w, D& d) {
    m.eq(0.001 * mw / (w + s.EPS), 0.001 * d);
}

// The polydispersity I as the weight average V over the number average N (in thousands).
template <class I, class N, class V> void Polydispersity(Model& m, I& index, N& number, V& weight) {
    m.eq(0.001 * (index * number), 0.001 * weight);
}

// The ratio of two of the inlet's sums, numerator first, taken back to the stream's quantities
// through the scales of their attributes `a` and `b` and multiplied by `factor`.
template <class Numerator, class Denominator>
auto InletRatio(RK_POLYMERSTREAM& s, double factor, Numerator numerator, Denominator denominator,
                const char* a, const char* b) {
    return factor * numerator / (s.EPS + denominator) * Scale(s, a) / Scale(s, b);
}

// The flow per site X tied to the inlet's site attribute `name`, and the total as their sum.
template <class X, class T>
void SiteFlowsAndTotal(RK_POLYMERSTREAM& s, Model& m, X& x, const char* name, T& total) {
    m.each(s.SITES, [&](int i) { InletTie(s, m, x(i), name, s.IN_F.POLSITE(i, name)); });
    m.eq(total, helper::Sum(s.SITES.Value(), OfSite(x)));
}

} // namespace

TOLVANE_POLYMERSTREAM_DERIVED_SUMS(TOLVANE_POLYMERSTREAM_DEFINE_SUM)

void polymer::PolymerMassFlow(RK_POLYMERSTREAM& s, Model& m) {
    m.number(309);
    InletMassFlow(s, m, s.RATE_POL, s.POLYMER);
}

void polymer::DerivedCompositeAttributes(RK_POLYMERSTREAM& s, Model& m) {
    m.number(310);
    InletTie(s, m, s.ZMOM, "ZMOM", s.IN_F.POLSCALAR("ZMOM"));
    m.each(s.SEGMENTS,
           [&](const char* g) { InletTie(s, m, s.SFLOW(g), "SFLOW", s.IN_F.POLSEG(g, "SFLOW")); });
    m.eq(s.FMOM, helper::Sum(s.SEGMENTS.Value(), stream::Of(s.SFLOW)));
    MolecularWeight(s, m, s.MWN, s.MWSEG, s.DPN);
    m.number(314);
    m.when(Selected(s.ATTS, "SMOM"), [&] {
        InletTie(s, m, s.SMOM, "SMOM", s.IN_F.POLSCALAR("SMOM"));
        Polydispersity(m, s.PDI, s.DPN, s.DPW);
        MolecularWeight(s, m, s.MWW, s.MWSEG, s.DPW);
    });
    m.when(Selected(s.ATTS, "TMOM"), [&] {
        InletTie(s, m, s.TMOM, "TMOM", s.IN_F.POLSCALAR("TMOM"));
        MolecularWeight(s, m, s.MWZ, s.MWSEG, s.DPZ);
    });
    m.when(Selected(s.ATTS, "LCB"), [&] { InletTie(s, m, s.LCB, "LCB", s.IN_F.POLSCALAR("LCB")); });
    m.when(Selected(s.ATTS, "SCB"), [&] { InletTie(s, m, s.SCB, "SCB", s.IN_F.POLSCALAR("SCB")); });
    m.number(321);
    m.when(Selected(s.ATTS, "LSMOM"), [&] {
        InletTie(s, m, s.LSMOM, "LSMOM", s.IN_F.POLSCALAR("LSMOM"));
        MolecularWeight(s, m, s.LMWW, s.LMWSEG, s.LDPW);
        Polydispersity(m, s.LPDI, s.LDPN, s.LDPW);
    });
    m.number(324);
    m.when(BothSelected(s.SEGATTS, "LEFLOW", "LSFLOW"), [&] {
        m.eq(s.LMWSEG, helper::Sum(s.SEGMENTS.Value(), stream::Times(s.LSFRAC, s.MWSEGS)));
        m.each(s.SEGMENTS, [&](const char* g) {
            InletTie(s, m, s.LEFLOW(g), "LEFLOW", s.IN_F.POLSEG(g, "LEFLOW"));
        });
        m.eq(s.LZMOM, helper::Sum(s.SEGMENTS.Value(), stream::Of(s.LEFLOW)));
        m.each(s.SEGMENTS, [&](const char* g) {
            InletTie(s, m, s.LSFLOW(g), "LSFLOW", s.IN_F.POLSEG(g, "LSFLOW"));
        });
        m.eq(s.LFMOM, helper::Sum(s.SEGMENTS.Value(), stream::Of(s.LSFLOW)));
        MolecularWeight(s, m, s.LMWN, s.LMWSEG, s.LDPN);
    });
}

void polymer::DerivedSiteMoments(RK_POLYMERSTREAM& s, Model& m) {
    m.number(330);
    // One row for all catalyst components together, as for the polymer mass flow.
    InletMassFlow(s, m, s.RATE_CAT, s.CATALYST);
    SiteFlowsAndTotal(s, m, s.SZMOM, "SZMOM", s.ZMOM);
    m.each(s.SEGMENTS, [&](const char* g) {
        m.each(s.SITES, [&](int i) {
            InletTie(s, m, s.SSFLOW(g, i), "SSFLOW", s.IN_F.POLSITESEG(g, i, "SSFLOW"));
        });
    });
    m.each(s.SEGMENTS, [&](const char* g) {
        m.eq(s.SFLOW(g), helper::Sum(s.SITES.Value(), AtSegment(s.SSFLOW, g)));
    });
    m.each(s.SITES,
           [&](int i) { m.eq(s.SFMOM(i), helper::Sum(s.SEGMENTS.Value(), AtSite(s.SSFLOW, i))); });
    m.eq(s.FMOM, helper::Sum(s.SITES.Value(), OfSite(s.SFMOM)));
    m.eq(s.MWSEG, helper::Sum(s.SEGMENTS.Value(), stream::Times(s.MWSEGS, s.SFRAC)));
    const auto segmentFlows = [&] {
        return helper::Sum(PairsOf(s.SEGMENTS, s.SITES),
                           PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"));
    };
    m.eq(0.001 * s.DPN,
         InletRatio(s, 0.001, segmentFlows(), helper::Sum(s.SITES.Value(), InletSite(s, "SZMOM")),
                    "SSFLOW", "SZMOM"));
    MolecularWeight(s, m, s.MWN, s.MWSEG, s.DPN);
    m.each(s.SEGMENTS, [&](const char* g) {
        m.eq(s.SFRAC(g), helper::Sum(s.SITES.Value(), InletSiteSegment(s, g, "SSFLOW")) /
                             (s.EPS + segmentFlows()));
    });
    m.each(s.SITES, [&](int i) { MolecularWeight(s, m, s.SMWN(i), s.SMWSEG(i), s.SDPN(i)); });
    m.number(342);
    m.when(Selected(s.SITEATTS, "SSMOM"), [&] {
        m.each(s.SITES,
               [&](int i) { InletTie(s, m, s.SSMOM(i), "SSMOM", s.IN_F.POLSITE(i, "SSMOM")); });
        m.each(s.SITES, [&](int i) { Polydispersity(m, s.SPDI(i), s.SDPN(i), s.SDPW(i)); });
        m.each(s.SITES, [&](int i) { MolecularWeight(s, m, s.SMWW(i), s.SMWSEG(i), s.SDPW(i)); });
        m.eq(s.SMOM, helper::Sum(s.SITES.Value(), OfSite(s.SSMOM)));
        m.eq(0.001 * s.DPW,
             InletRatio(s, 0.001, helper::Sum(s.SITES.Value(), InletSite(s, "SSMOM")),
                        segmentFlows(), "SSMOM", "SSFLOW"));
        MolecularWeight(s, m, s.MWW, s.MWSEG, s.DPW);
        Polydispersity(m, s.PDI, s.DPN, s.DPW);
    });
    m.number(349);
    m.when(Selected(s.SITEATTS, "STMOM"), [&] {
        m.each(s.SITES,
               [&](int i) { InletTie(s, m, s.STMOM(i), "STMOM", s.IN_F.POLSITE(i, "STMOM")); });
        m.each(s.SITES, [&](int i) { MolecularWeight(s, m, s.SMWZ(i), s.SMWSEG(i), s.SDPZ(i)); });
        m.eq(s.TMOM, helper::Sum(s.SITES.Value(), OfSite(s.STMOM)));
        m.eq(0.001 * s.DPZ,
             InletRatio(s, 0.001, helper::Sum(s.SITES.Value(), InletSite(s, "STMOM")),
                        helper::Sum(s.SITES.Value(), InletSite(s, "SSMOM")), "STMOM", "SSMOM"));
        MolecularWeight(s, m, s.MWZ, s.MWSEG, s.DPZ);
    });
    m.number(354);
    // The branching frequencies count branches per 1000 segments.
    m.when(Selected(s.SITEATTS, "SLCB"), [&] {
        SiteFlowsAndTotal(s, m, s.SLCB, "SLCB", s.LCB);
        m.eq(s.FLCB, InletRatio(s, 1000.0, helper::Sum(s.SITES.Value(), InletSite(s, "SLCB")),
                                segmentFlows(), "SLCB", "SSFLOW"));
    });
    m.when(Selected(s.SITEATTS, "SSCB"), [&] {
        SiteFlowsAndTotal(s, m, s.SSCB, "SSCB", s.SCB);
        m.eq(s.FSCB, InletRatio(s, 1000.0, helper::Sum(s.SITES.Value(), InletSite(s, "SSCB")),
                                segmentFlows(), "SSCB", "SSFLOW"));
    });
    m.number(360);
    m.when(Selected(s.SITEATTS, "SATFLOW"),
           [&] { SiteFlowsAndTotal(s, m, s.SATFLOW, "SATFLOW", s.ATFLOW); });
}
