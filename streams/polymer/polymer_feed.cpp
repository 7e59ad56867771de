// Group 79: the feed side, while the inlet is free or its connection is cut. The user's total on
// one flow basis and composition on one composition basis (directly, or mixed from assays and
// blends) give the stream's totals, fractions and component flows on every basis; the mixture
// density over the valid phases, the assays' and blends' standard liquid volumes, the specified
// vapour fractions and the outlet's slip complete it.
#include "streams/material/stream_assignment_steps.h"
#include "streams/material/stream_shared_rows.h"
#include "streams/polymer/polymer_feed_rows.h"
#include "streams/polymer/polymer_groups.h"

#include <string>

using namespace tolvane;
using namespace tolvane::stream;

bool polymer::OnStdVolumeBasis(RK_POLYMERSTREAM& s) {
    return is(s.FLOWBASIS, "StdVol") || OneOf(s.COMPBASIS, {"StdVol-Flow", "StdVol-Frac"});
}

namespace {

using namespace tolvane::polymer;

bool OnVolumeBasis(RK_POLYMERSTREAM& s) {
    return is(s.FLOWBASIS, "Volume") || OneOf(s.COMPBASIS, {"Mass-Conc", "Mole-Conc"});
}

// The stream's total on the flow basis against the specified one: through the inlet's flow
// factor where the specified total is fixed or connected, else equal; any other basis states
// nothing.
void TotalFlow(RK_POLYMERSTREAM& s, Model& m) {
    const auto basis = [&](const char* name, RK_REALVARIABLE& specified, RK_VarParam& total) {
        return BasisCase{is(s.FLOWBASIS, name), [&m, &s, r = &specified, t = &total] {
                             m.when(
                                 GivenTotal(*r), [&] { m.eq(*r * s.IN_F.AV, *t); },
                                 [&] { m.eq(*r, *t); });
                         }};
    };
    FirstCase(m, {basis("Mole", s.FR, s.F), basis("Mass", s.FMR, s.FM),
                  basis("Volume", s.FVR, s.FV), basis("StdVol", s.FVLSTDR, s.FVLSTD)});
}

// The inlet's molar volume, the outlet's flow factor, the mass total, the standard-liquid-volume
// and volume totals, and the mass and standard-liquid-volume fractions.
void MixtureRelations(RK_POLYMERSTREAM& s, Model& m) {
    const TXValue& k = Components(s);
    m.number(113);
    m.eq(1.0, s.IN_F.V * s.RHO);
    m.res(-1.0 + s.OUT_P.AV);
    m.eq(s.FM, s.F * s.MW);
    m.when(OnStdVolumeBasis(s),
           [&] { m.eq(s.FVLSTD, s.F * helper::Sum(k, Times(s.ZN, s.VLSTDC))); });
    m.when(OnVolumeBasis(s), [&] { m.eq(s.FV * s.RHO, s.F); });
    m.each(k, [&](const char* c) { m.eq(s.ZMN(c) * s.MW, s.ZN(c) * s.MWC(c)); });
    m.when(OnStdVolumeBasis(s), [&] {
        // The mole fractions' sum stands as a factor: they need not add up to one here.
        m.each(Intersection(FeedComponents1(s), k), [&](const char* c) {
            m.eq(s.ZVLSTDN(c) * helper::Sum(k, Times(s.ZN, s.VLSTDC)),
                 helper::Sum(k, Of(s.ZN)) * s.ZN(c) * s.VLSTDC(c));
        });
    });
}

// The component flows on the three bases from the totals and fractions; where the composition is
// the specified component flows of that basis (without assays), the fractions from their shares.
void ComponentFlows(RK_POLYMERSTREAM& s, Model& m) {
    const TXValue& k = Components(s);
    const TXValue& fi = FeedIndex(s);
    const bool assays = s.ASSAYBLEND.Logical();
    m.number(120);
    m.when(
        is(s.COMPBASIS, "Mole-Flow") && !assays,
        [&] {
            m.each(FeedComponents(s),
                   [&](const char* c) { m.eq(s.FCR(c), helper::Sum(fi, Of(s.FCR)) * s.ZN(c)); });
        },
        [&] { m.each(k, [&](const char* c) { m.eq(s.FCN(c), s.F * s.ZN(c)); }); });
    m.when(
        is(s.COMPBASIS, "Mass-Flow") && !assays,
        [&] {
            // The inlet's mole fractions: the specified mass flows in moles over all of them;
            // 1e-05 keeps the divisor off zero when no flow is specified.
            m.each(Intersection(Intersection(Components(s.IN_F), fi), k), [&](const char* c) {
                m.eq(s.IN_F.Z(c),
                     s.FMCR(c) / (s.MWC(c) *
                                  (1e-05 + helper::Sum(FeedComponents(s), Over(s.FMCR, s.MWC)))));
            });
        },
        [&] { m.each(k, [&](const char* c) { m.eq(s.FMCN(c), s.FM * s.ZMN(c)); }); });
    m.when(OnStdVolumeBasis(s), [&] {
        m.when(
            is(s.COMPBASIS, "StdVol-Flow") && !assays,
            [&] {
                m.each(Intersection(fi, FeedIndex1(s)), [&](const char* c) {
                    m.eq(s.FVLSTDCR(c), helper::Sum(fi, Of(s.FVLSTDCR)) * s.ZVLSTDN(c));
                });
            },
            [&] {
                m.each(FeedIndex1(s),
                       [&](const char* c) { m.eq(s.FVLSTDCN(c), s.FVLSTD * s.ZVLSTDN(c)); });
            });
    });
}

// The standard liquid molar volumes an assay's or blend's external stands for. Without a binding
// (a model that is only counted has none) the failure is reported as a missing element, which
// fails a declaration but not a count, and the stream's own volumes stand in.
template <class M> decltype(RK_POLYMERSTREAM::VLSTDC)& BoundVolumes(RK_POLYMERSTREAM& s, M& model) {
    if (auto* bound = model.VLSTDC.Link()) return *bound;
    const char* name = model.Name();
    FailureSink::ReportMissing(std::string("the external VLSTDC of '") + (name ? name : "") +
                               "' is not bound");
    return s.VLSTDC;
}

// Every assay, then every blend, takes the stream's standard liquid molar volumes.
void AssayVolumes(RK_POLYMERSTREAM& s, Model& m) {
    const TXValue& k = Components(s);
    const auto volumes = [&](const TXValue& names, auto& models) {
        m.each(names, [&](const char* n) {
            auto& bound = BoundVolumes(s, models(n));
            m.each(k, [&](const char* c) { m.eq(bound(c), s.VLSTDC(c)); });
        });
    };
    m.number(158);
    m.when(s.ASSAYBLEND.Logical() && OnStdVolumeBasis(s), [&] {
        volumes(s.ASSAYNAMES.Value(), s.ASSAYS);
        volumes(s.BLENDNAMES.Value(), s.BLENDS);
    });
}

} // namespace

void polymer::FeedGroup(RK_POLYMERSTREAM& s, Model& m) {
    m.number(102);
    m.when(!Connected(s.IN_F) || is(s.PASSTHROUGH, "Cut"), [&] {
        // The polymer stream carries no reverse flow; its segments' fractions and degrees of
        // polymerisation are the user's, with the weight average never below the number average,
        // and so their ratio, the polydispersity index, never below one.
        GivenFeed(s, m, false);
        m.fractions("SFRAC", s.SEGMENTS.Value(), s.SFRAC);
        m.notBelow(s.DPW, s.DPN);
        m.notBelow(s.PDI, 1);
        TotalFlow(s, m);
        m.number(110);
        MixtureDensity(s, m);
        MixtureRelations(s, m);
        ComponentFlows(s, m);
        FeedComposition(s, m);
        AssayVolumes(s, m);
        m.number(160);
        MassVapourFraction(s, m);
        OutletSlip(s, m);
        m.number(164);
    });
}

TOLVANE_POLYMERSTREAM_FEED_SUMS(TOLVANE_POLYMERSTREAM_DEFINE_SUM)
