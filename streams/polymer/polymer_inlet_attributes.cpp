// The outlet's attributes tied to the inlet's, the segment molecular weights, and the attributes
// of a free inlet without sites from the stream's own polymer variables. A port attribute carries
// its quantity divided by the attribute's scale; the mass-based moments carry a factor 0.001.
#include "frame/vocabulary/helper_members.h"
#include "frame/vocabulary/options.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/property_method.h"
#include "streams/material/stream_terms.h"
#include "streams/polymer/polymer_attribute_terms.h"
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;
using namespace tolvane::stream;

// The expansion has to follow the using directives, because the rows name Times and Of without a
// namespace. Its three rows mirror the sums in InletCompositeAttributes: MWSEG, the HTHFLOW total
// and, with the ITER form because it sits inside a loop over segments, the TDBFLOW total.
TOLVANE_POLYMERSTREAM_INLET_SUMS(TOLVANE_POLYMERSTREAM_DEFINE_SUM)

namespace {

using S = RK_POLYMERSTREAM;
using Port = RK_MATERIALPORTRP;

// MWSEGS(s) for every segment, from the segment molecular-weight procedure (no row without
// segments).
void SegmentWeights(S& s, Model& m, int id) {
    m.call(
        Procedure<RKProc_PMOLWEIGHTS_SEG>(
            0, s.ComponentList(), [&](auto& p) { ArrayArgument(p, s.MWSEGS, s.SEGMENTS.Value()); }),
        id, 0);
}

// A segment attribute of the inlet stated from the stream's quantity per segment, while the
// attribute is selected in SEGATTS: `state(inlet attribute, segment)`.
template <class State> void PerSegment(S& s, Model& m, const char* attribute, State state) {
    m.when(polymer::Selected(s.SEGATTS, attribute), [&] {
        m.each(s.SEGMENTS, [&](const char* g) { state(s.IN_F.POLSEG(g, attribute), g); });
    });
}

// A branching frequency per unit of segment mass: frequency / (1000 * scale * (MWSEG + EPS)).
void Branching(S& s, Model& m, const char* attribute, RK_POSITIVE& frequency) {
    m.when(polymer::Selected(s.ATTS, attribute), [&] {
        // EPS keeps the divisor off zero when MWSEG is zero. With a scale of 1, a frequency of 2
        // and MWSEG 50, the inlet value is about 2 / 50000 = 4e-5.
        m.eq(frequency / (1000.0 * (polymer::Scale(s, attribute) * (s.MWSEG + s.EPS))),
             s.IN_F.POLSCALAR(attribute));
    });
}

// A segment fraction as a share of the segment flows, 0.001 * fraction * flow / scale.
template <class Flow>
void SegmentShare(S& s, Model& m, const char* attribute,
                  RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>& fraction, Flow flow) {
    PerSegment(s, m, attribute, [&](auto& inlet, const char* g) {
        // The 0.001 undoes the factor 1000 that SFLOWC carries over the inlet's flows: a fraction
        // of 0.3 of a flow of 12 gives 0.0036 at scale 1.
        m.eq(inlet, (0.001 * (fraction(g) * flow(g))) / polymer::Scale(s, attribute));
    });
}

} // namespace

void polymer::AttributeTies(S& s, Model& m) {
    m.number(197);
    Port& o = s.OUT_P;
    Port& i = s.IN_F;
    // Both sides are port values, so the rows equate them directly, without Scale. The loops take
    // their indices from PortsCommon because each row reads both ports at the same index.
    m.each(PortsCommon(s, &Port::ATTS),
           [&](const char* a) { m.eq(o.POLSCALAR(a), i.POLSCALAR(a)); });
    m.each(PortsCommon(s, &Port::SEGMENTS), [&](const char* g) {
        m.each(PortsCommon(s, &Port::SEGATTS),
               [&](const char* a) { m.eq(o.POLSEG(g, a), i.POLSEG(g, a)); });
    });
    m.each(PortsCommon(s, &Port::SITES), [&](int k) {
        m.each(PortsCommon(s, &Port::SITEATTS),
               [&](const char* a) { m.eq(o.POLSITE(k, a), i.POLSITE(k, a)); });
    });
    m.each(PortsCommon(s, &Port::SEGMENTS), [&](const char* g) {
        m.each(PortsCommon(s, &Port::SITES), [&](int k) {
            m.each(PortsCommon(s, &Port::SITESEGATTS),
                   [&](const char* a) { m.eq(o.POLSITESEG(g, k, a), i.POLSITESEG(g, k, a)); });
        });
    });
    m.number(201);
    CatalystTies(s, m);
    m.number(203);
    m.when(is(*s.DISTRIBUTION, "On"),
           [&] { m.each(PortsCommon(s, &Port::RSET), [&](int r) { m.eq(o.W(r), i.W(r)); }); });
}

void polymer::InletSegmentWeights(S& s, Model& m) {
    m.number(204);
    SegmentWeights(s, m, 181556496);
}

void polymer::InletCompositeAttributes(S& s, Model& m) {
    m.number(205);
    Port& in = s.IN_F;
    const TXValue& segments = s.SEGMENTS.Value();
    // The number average's row needs a segment molecular weight, which only segments give.
    if (segments.SetSize() == 0)
        m.refused(s.DPN, "the polymer has no segments (SEGMENTS is empty), so its segment "
                         "molecular weight MWSEG is 0 and the rows of DPN and ZMOM cannot hold");
    m.eq(s.MWSEG, helper::Sum(segments, Times(s.MWSEGS, s.SFRAC)));
    // Written as a product, the row needs no division. At scale 1, DPN 1000 and MWSEG 50 give ZMOM
    // = 1 / 50000 = 2e-5.
    m.eq(1, (Scale(s, "ZMOM") * s.DPN) * (s.MWSEG * in.POLSCALAR("ZMOM")));
    m.each(segments, [&](const char* g) {
        // Solved for the inlet, this is SFRAC / MWSEG at scale 1: a fraction of 0.6 with MWSEG 50
        // gives 0.012, and SFLOWC below becomes 12.
        m.eq(s.SFRAC(g), (Scale(s, "SFLOW") * in.POLSEG(g, "SFLOW")) * s.MWSEG);
    });
    m.eq((0.001 * s.ZMOMC) / Scale(s, "ZMOM"), in.POLSCALAR("ZMOM"));
    m.each(segments, [&](const char* g) {
        m.eq((0.001 * s.SFLOWC(g)) / Scale(s, "SFLOW"), in.POLSEG(g, "SFLOW"));
    });
    m.number(210);
    m.when(
        Selected(s.ATTS, "SMOM"),
        [&] {
            // The 0.001 on both sides cancels and only reduces the size of the row. DPW 2000 with
            // MWSEG 50 gives SMOM 40 at scale 1; SMOMC then equals 40, without the factor 1000 of
            // ZMOMC and SFLOWC.
            m.eq(0.001 * s.DPW, 0.001 * ((in.POLSCALAR("SMOM") * Scale(s, "SMOM")) * s.MWSEG));
            m.eq(s.SMOMC / Scale(s, "SMOM"), in.POLSCALAR("SMOM"));
        },
        [&] { m.eq0(s.SMOMC); });
    m.number(213);
    m.when(Selected(s.ATTS, "TMOM"), [&] {
        // The third moment builds on the second, whose scale is taken out before that of TMOM is
        // applied: DPZ 3000 times 40 is 120000 at scales of 1.
        m.eq(((s.DPZ * in.POLSCALAR("SMOM")) * Scale(s, "SMOM")) / Scale(s, "TMOM"),
             in.POLSCALAR("TMOM"));
    });
    Branching(s, m, "LCB", s.FLCB);
    Branching(s, m, "SCB", s.FSCB);
    m.when(Selected(s.ATTS, "FRAGFLOW"),
           [&] { m.eq(in.POLSCALAR("FRAGFLOW"), s.FRAGFLOW / Scale(s, "FRAGFLOW")); });
    m.when(Selected(s.ATTS, "HTHFLOW"), [&] {
        // The fraction applies to segments less chains, the number of links in linear chains. With
        // SFLOWC summing to 20 and ZMOMC 0.02, the base is 19.98.
        m.eq(in.POLSCALAR("HTHFLOW"),
             (0.001 * (s.HTHFRAC * (helper::Sum(segments, Of(s.SFLOWC)) - s.ZMOMC))) /
                 Scale(s, "HTHFLOW"));
    });
    m.number(218);
    // The lambda returns a reference, so the row is stated on the stream's own SFLOWC(g) and not
    // on a copy.
    SegmentShare(
        s, m, "CIS-FLOW", s.CIS_FRAC, [&](const char* g) -> auto& { return s.SFLOWC(g); });
    SegmentShare(
        s, m, "TRANSFLO", s.TRANSFRA, [&](const char* g) -> auto& { return s.SFLOWC(g); });
    // Unlike the two shares above, this fraction refers to the total flow of all segments, so the
    // lambda ignores its segment.
    SegmentShare(s, m, "TDBFLOW", s.TDBFRAC,
                 [&](const char*) { return helper::Sum(segments, Of(s.SFLOWC)); });
    PerSegment(s, m, "XFLOW",
               [&](auto& inlet, const char* g) { m.eq(inlet, s.XDENSITY(g) / Scale(s, "XFLOW")); });
    m.number(222);
    m.when(BothSelected(s.SEGATTS, "LSFLOW", "LEFLOW"), [&] {
        m.each(segments, [&](const char* g) {
            // LPFRAC times the unscaled ZMOM gives the live chains, and LDPN turns them into
            // segments: 0.1 * 2e-5 * 500 = 0.001, of which LSFRAC 0.6 takes 0.0006.
            m.eq(in.POLSEG(g, "LSFLOW"),
                 ((s.LSFRAC(g) * s.LDPN) * ((s.LPFRAC * in.POLSCALAR("ZMOM")) * Scale(s, "ZMOM"))) /
                     Scale(s, "LSFLOW"));
        });
        m.each(segments, [&](const char* g) {
            // End segments count once per live chain, so LDPN does not enter here.
            m.eq(in.POLSEG(g, "LEFLOW"),
                 ((s.LEFRAC(g) * s.LPFRAC) * (in.POLSCALAR("ZMOM") * Scale(s, "ZMOM"))) /
                     Scale(s, "LEFLOW"));
        });
    });
    m.number(224);
    m.when(Selected(s.ATTS, "LSMOM"), [&] {
        // This is the live segment flow times LDPW: 0.001 * 1000 = 1 at scales of 1.
        m.eq(in.POLSCALAR("LSMOM"),
             ((s.LDPN * s.LPFRAC) * ((in.POLSCALAR("ZMOM") * Scale(s, "ZMOM")) * s.LDPW)) /
                 Scale(s, "LSMOM"));
    });
}

void polymer::DerivedSegmentWeights(S& s, Model& m) {
    m.number(253);
    // The procedure is the same as for a free inlet, but this call has its own id.
    SegmentWeights(s, m, 181600376);
}
