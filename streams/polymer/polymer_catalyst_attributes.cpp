// The catalyst attributes: the ties of the outlet's catalyst attributes to the inlet's, the
// inlet's catalyst and initiator attributes from the stream's site fractions and flows, and the
// branch of a stream with catalyst sites and no polymer.
#include "frame/vocabulary/helper_members.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/polymer/polymer_attribute_terms.h"
#include "streams/polymer/polymer_groups.h"

#include <span>

using namespace tolvane;

namespace {

using S = RK_POLYMERSTREAM;
using Port = RK_MATERIALPORTRP;
using SiteFlows = RK_ARRAY_I<RK_FLOW_MOL, RK_FLOW_MOL>;

// A catalyst attribute and the stream quantity it is stated from.
template <class Quantity> struct Row {
    const char* attribute;
    Quantity S::*quantity;
};

constexpr Row<RK_CAT_FRACTION> kScalarFractions[] = {{"CPSFLOW", &S::CPSFRAC},
                                                     {"CDSFLOW", &S::CDSFRAC}};
constexpr Row<RK_ARRAY_I<RK_CAT_FRACTION, RK_CAT_FRACTION>> kSiteFractions[] = {
    {"CVSFLOW", &S::CVSFRAC}, {"CISFLOW", &S::CISFRAC}};
constexpr Row<SiteFlows> kInitiators[] = {
    {"P0FLOW", &S::P0FLOW}, {"PT0FLOW", &S::PT0FLOW}, {"CIONFLOW", &S::CIONFLOW}};
constexpr Row<RK_FLOW_MOL> kScalarFlows[] = {{"CPSFLOW", &S::CPSFLOW}, {"CDSFLOW", &S::CDSFLOW}};
constexpr Row<SiteFlows> kSiteFlows[] = {{"CVSFLOW", &S::CVSFLOW}, {"CISFLOW", &S::CISFLOW}};

// One statement per row of `scalars`, then one per row of `sites` repeated over the stream's
// sites, each while its attribute is selected (in CATATTS, in CATSITEATTS for the sites):
// `state(inlet attribute, stream quantity, attribute)` states it.
template <class Scalars, class Sites, class State>
void CatalystRows(S& s, Model& m, const Scalars& scalars, const Sites& sites, State state) {
    for (const auto& row : scalars)
        m.when(polymer::Selected(s.CATATTS, row.attribute),
               [&] { state(s.IN_F.CATSCALAR(row.attribute), s.*row.quantity, row.attribute); });
    for (const auto& row : sites)
        m.when(polymer::Selected(s.CATSITEATTS, row.attribute), [&] {
            m.each(s.SITES, [&](int i) {
                state(s.IN_F.CATSITE(i, row.attribute), (s.*row.quantity)(i), row.attribute);
            });
        });
}

// The stream's catalyst site flows from the inlet's scaled attributes, per unit of catalyst mass
// flow.
void CatalystSiteFlows(S& s, Model& m) {
    CatalystRows(s, m, kScalarFlows, kSiteFlows, [&](auto& attribute, auto& flow, const char* a) {
        m.eq((flow / polymer::Scale(s, a)) / (s.RATE_CAT + s.EPS), attribute);
    });
}

} // namespace

void polymer::CatalystTies(S& s, Model& m) {
    m.each(polymer::PortsCommon(s, &Port::CATATTS),
           [&](const char* a) { m.eq(s.OUT_P.CATSCALAR(a), s.IN_F.CATSCALAR(a)); });
    m.each(polymer::PortsCommon(s, &Port::SITES), [&](int i) {
        m.each(polymer::PortsCommon(s, &Port::CATSITEATTS),
               [&](const char* a) { m.eq(s.OUT_P.CATSITE(i, a), s.IN_F.CATSITE(i, a)); });
    });
}

void polymer::CatalystSiteFractions(S& s, Model& m) {
    CatalystRows(s, m, kScalarFractions, kSiteFractions,
                 [&](auto& attribute, auto& fraction, const char* a) {
                     m.eq(attribute, (fraction * s.MAX_SITES) / Scale(s, a));
                 });
}

void polymer::InitiatorFlows(S& s, Model& m) {
    CatalystRows(s, m, std::span<const Row<RK_FLOW_MOL>>(), kInitiators,
                 [&](auto& attribute, auto& flow, const char*) { m.eq(attribute, 1e9 * flow); });
}

void polymer::InletMassFlow(S& s, Model& m, RK_FLOW_MASS& rate, const RK_STRINGSET& components) {
    m.when(components.Size() > 0,
           [&] { m.eq(rate, helper::Sum(components.Value(), InletMassFlowTerm(s))); });
}

void polymer::CatalystOnlyAttributes(S& s, Model& m) {
    m.number(179);
    CatalystTies(s, m);
    m.number(181);
    m.when(!Connected(s.IN_F), [&] {
        CatalystSiteFractions(s, m);
        InitiatorFlows(s, m);
    });
    m.number(188);
    m.when(is(s.DERIVEDATTRIBUTES, "YES"), [&] {
        m.when(Connected(s.IN_F), [&] { CatalystSiteFractions(s, m); });
        m.number(192);
        InletMassFlow(s, m, s.RATE_CAT, s.CATALYST);
        CatalystSiteFlows(s, m);
    });
}
