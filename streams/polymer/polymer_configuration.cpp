// The polymer side of the stream from its component list: which components are polymers and
// catalysts, the segments and catalyst sites, the tracked attributes, their scales, the starting
// values of the derived attributes and the sampled chain lengths of the distribution.
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/sets.h"
#include "streams/polymer/polymer_site_states.h"
#include "streams/polymer/polymer_stream_steps.h"

#include <cmath>
#include <span>
#include <string>

using namespace tolvane;
using namespace tolvane::polymer;

namespace {

// The most catalyst site types a component list can name.
constexpr int kMaxSites = 1000;

// Whether the list option `name` names at least one of the stream's components.
bool NamesComponent(RK_POLYMERSTREAM& s, const char* name) {
    const TXValue named = Intersection(OptionNames(Option(s, name)), Components(s));
    return set_size(&named) > 0;
}

// A usable number of site types: 0 to kMaxSites; anything else is reported and counts as none.
int SiteCount(int count) {
    if (count >= 0 && count <= kMaxSites) return count;
    FailureSink::Report("the number of catalyst site types " + std::to_string(count) +
                        " lies outside 0 to " + std::to_string(kMaxSites) +
                        "; the stream has none");
    return 0;
}

// The attributes the polymer relations read whatever the selection: the zeroth moment and the
// segment flows (of each site, with sites), and, wherever a higher moment is tracked, what its
// average divides it by: the second moment for the third, the segment flows of the same polymer
// (live, aggregate, dissociated) for its second.
TXValue NeededAttributes(RK_POLYMERSTREAM& s, const TXValue& selected) {
    const bool sites = set_size(&s.SITES.Value()) > 0;
    TXValue needed =
        sites ? TXValue::StringSet({"SZMOM", "SSFLOW"}) : TXValue::StringSet({"ZMOM", "SFLOW"});
    struct Divisor {
        const char* moment;
        const char* divisor;
    };
    static constexpr Divisor kComposite[] = {{"TMOM", "SMOM"}, {"LSMOM", "LSFLOW"}};
    static constexpr Divisor kSites[] = {
        {"STMOM", "SSMOM"}, {"LSSMOM", "LSSFLOW"}, {"ASSMOM", "ASSFLOW"}, {"DSSMOM", "DSSFLOW"}};
    for (const Divisor& d : sites ? std::span<const Divisor>(kSites) : kComposite)
        if (set_contains(d.moment, &selected)) needed += TXValue::StringSet({d.divisor});
    return needed;
}

// Each needed attribute must belong to an attribute class; one that none holds (a class
// redefined without it) is reported.
void CheckClasses(RK_POLYMERSTREAM& s, const TXValue& needed) {
    TXValue classes = s.ATTS.Value();
    for (const RK_STRINGSET* set : {&s.SEGATTS, &s.SITEATTS, &s.SITESEGATTS})
        classes += set->Value();
    EachElement(needed, [&](const char* name) {
        if (!set_contains(name, &classes))
            FailureSink::Report(std::string("the polymer attribute ") + name +
                                " belongs to none of the attribute classes the stream tracks");
    });
}

// The scale of each attribute, from the scale global of its own or of its stream-wide
// counterpart, in assignment order.
struct ScaleLink {
    const char* attribute;
    RK_Global<RK_REALPARAMETER> RK_POLYMERSTREAM::*global;
};
using S = RK_POLYMERSTREAM;
const ScaleLink kScales[] = {
    {"ZMOM", &S::ZMOM_SCALE},         {"SFLOW", &S::SFLOW_SCALE},
    {"SMOM", &S::SMOM_SCALE},         {"TMOM", &S::TMOM_SCALE},
    {"LCB", &S::LCB_SCALE},           {"SCB", &S::SCB_SCALE},
    {"FRAGFLOW", &S::FRAGFLOW_SCALE}, {"HTHFLOW", &S::HTHFLOW_SCALE},
    {"LSFLOW", &S::LSFLOW_SCALE},     {"LEFLOW", &S::LEFLOW_SCALE},
    {"CIS-FLOW", &S::CIS_FLOW_SCALE}, {"TRANSFLO", &S::TRANSFLO_SCALE},
    {"TDBFLOW", &S::TDBFLOW_SCALE},   {"XFLOW", &S::XFLOW_SCALE},
    {"LSMOM", &S::LSMOM_SCALE},       {"SZMOM", &S::ZMOM_SCALE},
    {"SSFLOW", &S::SFLOW_SCALE},      {"SSMOM", &S::SMOM_SCALE},
    {"STMOM", &S::TMOM_SCALE},        {"SLCB", &S::LCB_SCALE},
    {"SSCB", &S::SCB_SCALE},          {"LSSFLOW", &S::LSFLOW_SCALE},
    {"LSEFLOW", &S::LEFLOW_SCALE},    {"LSSMOM", &S::LSMOM_SCALE},
    {"SATFLOW", &S::SATFLOW_SCALE},   {"CPSFLOW", &S::CPSFLOW_SCALE},
    {"CDSFLOW", &S::CDSFLOW_SCALE},   {"CVSFLOW", &S::CVSFLOW_SCALE},
    {"CISFLOW", &S::CISFLOW_SCALE},   {"LSTMOM", &S::LSTMOM_SCALE},
    {"ASSFLOW", &S::ASSFLOW_SCALE},   {"ASEFLOW", &S::ASEFLOW_SCALE},
    {"ASSMOM", &S::ASSMOM_SCALE},     {"ASTMOM", &S::ASTMOM_SCALE},
    {"DSSFLOW", &S::DSSFLOW_SCALE},   {"DSEFLOW", &S::DSEFLOW_SCALE},
    {"DSSMOM", &S::DSSMOM_SCALE},     {"DSTMOM", &S::DSTMOM_SCALE},
    {"P0FLOW", &S::P0FLOW_SCALE},     {"PT0FLOW", &S::PT0FLOW_SCALE},
    {"CIONFLOW", &S::CIONFLOW_SCALE},
};

// The starting values and lower bounds of the derived attributes.
void DerivedAttributeStarts(Assignments& a, RK_POLYMERSTREAM& s) {
    const auto value = [&](auto& target, int v) {
        Each(a, s, target, [&](RK_VarParamProp& e) { a(e, v); });
    };
    const auto lower = [&](auto& target) {
        Each(a, s, target, [&](RK_REALVARIABLE& e) { a(e.LOWER(), 0); });
    };
    value(s.SFRAC, 1);
    lower(s.MWN);
    lower(s.MWW);
    lower(s.MWZ);
    value(s.LSFRAC, 1);
    value(s.LEFRAC, 1);
    lower(s.LMWN);
    lower(s.LMWW);
    value(s.LPFRAC, 0);
    value(s.SATFRAC, 0);
    value(s.ATFRAC, 0);
    for (const SiteState* state : {&kAggregateSites, &kDissociatedSites, &kLiveSites}) {
        value(s.*state->segmentFractions, 1);
        value(s.*state->endFractions, 1);
        lower(s.*state->numberWeight);
        lower(s.*state->weightWeight);
        value(s.*state->share, 0);
    }
    value(s.SSFRAC, 1);
    lower(s.SMWN);
    lower(s.SMWW);
    lower(s.SMWZ);
    value(s.CPSFRAC, 1);
    value(s.CDSFRAC, 0);
    value(s.CVSFRAC, 0);
    value(s.CISFRAC, 0);
    value(s.P0FLOW, 0);
    value(s.PT0FLOW, 0);
    value(s.CIONFLOW, 0);
}

// The sampled chain lengths: geometric from UPPER^(1/points) to UPPER, truncated to whole
// numbers. Sampling globals that cannot be used are reported and sample nothing.
void SampleDistribution(Assignments& a, RK_POLYMERSTREAM& s) {
    if (Sampled(s) && !SamplingUsable(s))
        FailureSink::Report(
            "the distribution cannot be sampled at " + std::to_string((*s.NPTSMWD).Integer()) +
            " points up to " + std::to_string((*s.UPPER).Integer()) + " (points 0 to " +
            std::to_string(kMaxSamplePoints) + ", an upper limit of at least 1); it is left out");
    a.each(SampleIndices(s), [&](int i) {
        const double e = std::log10((*s.UPPER).Integer()) * i / (*s.NPTSMWD).Integer();
        a(s.RARRAY(i), itrunc(std::pow(10.0, e)));
    });
}

} // namespace

void tolvane::polymer::PolymerConfiguration(Assignments& a, RK_POLYMERSTREAM& s) {
    a.number(130);
    a(s.EPS, 1e-10);
    // Polymer and catalyst are present when the list names components as such.
    a(s.POLYMER_IN_STREAM, NamesComponent(s, "Polymer") ? "Yes" : "No");
    a(s.CATALYST_IN_STREAM, NamesComponent(s, "Catalyst") ? "Yes" : "No");
    a(s.DERIVEDATTRIBUTES, (*s.POLYMERSTREAMATTS).String());
    a(s.POLYMER, OptionNames(Option(s, "Polymer")));
    a(s.CATALYST, OptionNames(Option(s, "Catalyst")));
    a(s.SEGMENTS, OptionNames(Option(s, "Segments")));
    a.each(s.SEGMENTS, [&](const char* segment) { a(s.ASEG, segment); });
    a(s.NSITES, SiteCount(OptionInteger(Option(s, "SITES"))));
    a(s.SITES, RK_IntSetValue(1, SiteCount(s.NSITES.Integer())));

    // The selection, with what the polymer relations need of it while there is polymer.
    TXValue selected = OptionNames(Option(s, "POLY-ATT"));
    const TXValue needed = HasPolymer(s) ? NeededAttributes(s, selected) : TXValue::StringSet({});
    selected += needed;
    a(s.POLYATTSEL, selected);
    a(s.CATATTSEL, OptionNames(Option(s, "CATA-ATT")));
    a(s.ATTS, Intersection(s.POLYATTSEL.Value(), (*s.ATTSET).Value()));
    a(s.SEGATTS, Intersection(s.POLYATTSEL.Value(), (*s.SEGATTSET).Value()));
    a(s.SITEATTS, Intersection(s.POLYATTSEL.Value(), (*s.SITEATTSET).Value()));
    a(s.SITESEGATTS, Intersection(s.POLYATTSEL.Value(), (*s.SITESEGATTSET).Value()));
    a(s.CATATTS, Intersection(s.CATATTSEL.Value(), (*s.CATATTSET).Value()));
    a(s.CATSITEATTS, Intersection(s.CATATTSEL.Value(), (*s.CATSITEATTSET).Value()));
    TXValue all = s.POLYATTSEL.Value();
    all += s.CATATTSEL.Value();
    a(s.ALLATTS, all);
    CheckClasses(s, needed);

    // The scales of the tracked attributes; an attribute that is not tracked has no element.
    for (const ScaleLink& scale : kScales) {
        const int number = a.Next();
        if (RK_REALPARAMETER* element = s.POLSCALES.Lookup(scale.attribute))
            a(*element, (*(s.*scale.global)).Real());
        a.number(number + 1);
    }

    DerivedAttributeStarts(a, s);
    a(s.MAX_SITES.SPEC(), RK_FIXED);
    a(s.MAX_SITES, (*s.GLOBALMAX_SITES).v());
    a.each(s.SITES, [&](int i) {
        const int sites = s.NSITES.Integer();
        if (sites >= 1) a(s.SPFRAC(i), 1.0 / sites);
    });

    a(s.RSET, TXValue::IntegerSet({}));
    SampleDistribution(a, s);
    a(s.RSET, s.UnionFn175455376().Value());
}
