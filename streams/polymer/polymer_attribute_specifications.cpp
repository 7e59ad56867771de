// The polymer configuration handed to both ports; for a feed, the attributes that are fixed
// inputs; and the polymer switches of the property sub-model and the sensor that exist.
#include "streams/material/stream_assignment_steps.h"
#include "streams/polymer/polymer_attribute_terms.h"
#include "streams/polymer/polymer_site_states.h"
#include "streams/polymer/polymer_stream_steps.h"

using namespace tolvane;
using namespace tolvane::polymer;

namespace {

// One assignment statement, numbered `number`: every element of `target` fixed, when `holds`.
template <class A>
void FixIf(Assignments& a, RK_POLYMERSTREAM& s, int number, bool holds, A& target) {
    a.number(number);
    if (holds) Each(a, s, target, [&](RK_REALVARIABLE& e) { a(e.SPEC(), RK_FIXED); });
}

// The catalyst site states and initiator flows of a feed that its selection tracks (first to
// first + 6).
void CatalystSpecifications(Assignments& a, RK_POLYMERSTREAM& s, int first) {
    FixIf(a, s, first, Selected(s.CATATTS, "CPSFLOW"), s.CPSFRAC);
    FixIf(a, s, first + 1, Selected(s.CATATTS, "CDSFLOW"), s.CDSFRAC);
    FixIf(a, s, first + 2, Selected(s.CATSITEATTS, "CVSFLOW"), s.CVSFRAC);
    FixIf(a, s, first + 3, Selected(s.CATSITEATTS, "CISFLOW"), s.CISFRAC);
    FixIf(a, s, first + 4, Selected(s.CATSITEATTS, "P0FLOW"), s.P0FLOW);
    FixIf(a, s, first + 5, Selected(s.CATSITEATTS, "PT0FLOW"), s.PT0FLOW);
    FixIf(a, s, first + 6, Selected(s.CATSITEATTS, "CIONFLOW"), s.CIONFLOW);
}

// The stream-wide attributes of a feed without catalyst sites (266 to 282).
void CompositeSpecifications(Assignments& a, RK_POLYMERSTREAM& s) {
    const bool live = BothSelected(s.SEGATTS, "LSFLOW", "LEFLOW");
    FixIf(a, s, 266, true, s.DPN);
    FixIf(a, s, 267, true, s.SFRAC);
    FixIf(a, s, 268, Selected(s.ATTS, "SMOM"), s.DPW);
    FixIf(a, s, 269, Selected(s.ATTS, "TMOM"), s.DPZ);
    FixIf(a, s, 270, Selected(s.ATTS, "LCB"), s.FLCB);
    FixIf(a, s, 271, Selected(s.ATTS, "SCB"), s.FSCB);
    FixIf(a, s, 272, Selected(s.ATTS, "FRAGFLOW"), s.FRAGFLOW);
    FixIf(a, s, 273, Selected(s.ATTS, "HTHFLOW"), s.HTHFRAC);
    FixIf(a, s, 274, Selected(s.SEGATTS, "CIS-FLOW"), s.CIS_FRAC);
    FixIf(a, s, 275, Selected(s.SEGATTS, "TRANSFLO"), s.TRANSFRA);
    FixIf(a, s, 276, Selected(s.SEGATTS, "TDBFLOW"), s.TDBFRAC);
    FixIf(a, s, 277, Selected(s.SEGATTS, "XFLOW"), s.XDENSITY);
    FixIf(a, s, 278, live, s.LEFRAC);
    FixIf(a, s, 279, live, s.LSFRAC);
    FixIf(a, s, 280, live, s.LPFRAC);
    FixIf(a, s, 281, live, s.LDPN);
    FixIf(a, s, 282, Selected(s.ATTS, "LSMOM"), s.LDPW);
}

// A state of the site polymer (first to first + 4): its segment and end-segment fractions, its
// share and its number-average degree, then its weight-average degree.
void SiteStateSpecifications(Assignments& a, RK_POLYMERSTREAM& s, int first,
                             const SiteState& state) {
    const bool tracked = BothSelected(s.SITESEGATTS, state.segments, state.ends);
    FixIf(a, s, first, tracked, s.*state.segmentFractions);
    FixIf(a, s, first + 1, tracked, s.*state.endFractions);
    FixIf(a, s, first + 2, tracked, s.*state.share);
    FixIf(a, s, first + 3, tracked, s.*state.numberAverage);
    FixIf(a, s, first + 4, Selected(s.SITEATTS, state.second), s.*state.weightAverage);
}

// The site attributes of a feed with catalyst sites (283 to 312).
void SiteSpecifications(Assignments& a, RK_POLYMERSTREAM& s) {
    FixIf(a, s, 283, true, s.SDPN);
    FixIf(a, s, 284, true, s.SSFRAC);
    FixIf(a, s, 285, true, s.SPFRAC);
    FixIf(a, s, 286, Selected(s.SITEATTS, "SSMOM"), s.SDPW);
    FixIf(a, s, 287, Selected(s.SITEATTS, "STMOM"), s.SDPZ);
    FixIf(a, s, 288, Selected(s.SITEATTS, "SLCB"), s.SFLCB);
    FixIf(a, s, 289, Selected(s.SITEATTS, "SSCB"), s.SFSCB);
    FixIf(a, s, 290, Selected(s.SITEATTS, "SATFLOW"), s.SATFRAC);
    SiteStateSpecifications(a, s, 291, kLiveSites);
    SiteStateSpecifications(a, s, 296, kAggregateSites);
    SiteStateSpecifications(a, s, 301, kDissociatedSites);
    CatalystSpecifications(a, s, 306);
}

// The stream's sets of these names on a port, one assignment each.
void PortSets(Assignments& a, RK_POLYMERSTREAM& s, RK_MATERIALPORTRP& port) {
    a(port.SEGMENTS, s.SEGMENTS.Value());
    a(port.RSET, s.RSET.Value());
    a(port.SITES, s.SITES.Value());
    a(port.ATTS, s.ATTS.Value());
    a(port.SEGATTS, s.SEGATTS.Value());
    a(port.SITEATTS, s.SITEATTS.Value());
    a(port.SITESEGATTS, s.SITESEGATTS.Value());
    a(port.CATATTS, s.CATATTS.Value());
    a(port.CATSITEATTS, s.CATSITEATTS.Value());
}

void CatalystPortSets(Assignments& a, RK_POLYMERSTREAM& s, RK_MATERIALPORTRP& port) {
    a(port.SITES, s.SITES.Value());
    a(port.CATATTS, s.CATATTS.Value());
    a(port.CATSITEATTS, s.CATSITEATTS.Value());
}

} // namespace

void tolvane::polymer::AttributeSpecifications(Assignments& a, RK_POLYMERSTREAM& s) {
    const bool feed = !Connected(s.IN_F);
    const bool sites = set_size(&s.SITES.Value()) > 0;
    if (!is(s.POLYMER_IN_STREAM, "No")) {
        a.number(246);
        PortSets(a, s, s.IN_F);
        PortSets(a, s, s.OUT_P);
        if (feed) {
            if (is(*s.DISTRIBUTION, "On")) {
                a.each(s.IN_F.RSET, [&](int r) { a(s.IN_F.W(r), 0); });
                a.each(s.IN_F.RSET, [&](int r) { a(s.IN_F.W(r).SPEC(), RK_FIXED); });
            }
            if (!sites)
                CompositeSpecifications(a, s);
            else
                SiteSpecifications(a, s);
        }
    } else if (is(s.CATALYST_IN_STREAM, "Yes") && sites) {
        a.number(233);
        CatalystPortSets(a, s, s.IN_F);
        CatalystPortSets(a, s, s.OUT_P);
        if (feed) CatalystSpecifications(a, s, 239);
    }
    if (!HasPolymer(s)) return;

    // The property sub-model that exists computes polymer properties over the stream's segments.
    const auto polymerSwitch = [&](int first, auto& array, const stream::SubModel& kind) {
        const bool selected = Selects(s, kind);
        a.number(first);
        stream::Setting(a, array, selected,
                        &std::remove_reference_t<decltype(array(1))>::POLYMERPROP, "yes");
        stream::Setting(a, array, selected, &std::remove_reference_t<decltype(array(1))>::SEGMENTS,
                        s.SEGMENTS.Value());
        return selected;
    };
    polymerSwitch(313, s.PVAP, stream::submodel::PVAP) ||
        polymerSwitch(315, s.PLIQ, stream::submodel::PLIQ) ||
        polymerSwitch(317, s.PLIQW, stream::submodel::PLIQW) ||
        polymerSwitch(319, s.PFLASH2, stream::submodel::PFLASH2) ||
        polymerSwitch(321, s.PFLASH2W, stream::submodel::PFLASH2W) ||
        polymerSwitch(323, s.PFLASH3, stream::submodel::PFLASH3);

    if (!stream::SensorActive(s)) return;
    a.number(325);
    stream::Setting(a, s.SSENSOR, true, &RK_STRMSENSOR::POLYMER_IN_STREAM, "yes");
    stream::Setting(a, s.SSENSOR, true, &RK_STRMSENSOR::SEGMENTS, s.SEGMENTS.Value());
}
