#pragma once
// Rows and tests that the feed specification and the outlet side of the material stream state
// alike, written once.
#include "frame/container.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/property_method.h"
#include "streams/material/stream_product_rows.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_terms.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tolvane::stream {

// A specified total counts as given when the user fixed it or a connection supplies it.
inline bool GivenTotal(RK_REALVARIABLE& total) {
    return total.CurrSpec() == RK_FIXED || total.ISCONNECTED().Logical();
}

// What the user gives of a feed on its composition basis: fractions, which the feed's rows take
// divided by their sum (a warning when it is not one), or component flows; never all zero, and
// without reverse flow neither a component flow nor the total negative.
template <class S> void GivenFeed(S& s, Model& m, bool reverse) {
    const TXValue& feed = FeedIndex(s);
    const char* why = reverse ? "" : "the stream has no reverse flow";
    if (is(s.COMPBASIS, "Mole-Frac")) m.fractions("ZR", feed, s.ZR, kNormalised);
    if (is(s.COMPBASIS, "Mass-Frac")) m.fractions("ZMR", feed, s.ZMR, kNormalised);
    if (is(s.COMPBASIS, "StdVol-Frac")) m.fractions("ZVLSTDR", feed, s.ZVLSTDR, kNormalised);
    if (is(s.COMPBASIS, "Mole-Flow")) m.flows("FCR", feed, s.FCR, why);
    if (is(s.COMPBASIS, "Mass-Flow")) m.flows("FMCR", feed, s.FMCR, why);
    if (is(s.COMPBASIS, "StdVol-Flow")) m.flows("FVLSTDCR", feed, s.FVLSTDCR, why);
    if (!reverse)
        for (RK_VarParam* total :
             std::initializer_list<RK_VarParam*>{&s.FR, &s.FMR, &s.FVR, &s.FVLSTDR})
            m.notNegative(*total, why);
}

// The row `form(factor)` with the inlet's availability as the factor while `total` is not
// negative, and with the outlet's reverse availability while it is: one conditional row.
template <class Form>
void DirectedRow(RK_MATERIALSTREAM& s, Model& m, RK_VarParam& total, const Form& form) {
    m.add(If(total >= 0, form(s.IN_F.AV), form(s.OUT_P.AVREV)));
}

// The specified feed on true components against the composition `z` that a port carries (over
// the components `shared` with it): the total, each component less the chemistry's generation,
// and the molar weight of the feed by the call `id`.
template <class Z>
void TrueComponentRows(RK_MATERIALSTREAM& s, Model& m, const TXValue& shared, Z& z, int id) {
    const TXValue& c = Components(s);
    m.eq(s.FR, s.F_T * (1.0 - helper::Sum(c, Of(s.GEN))));
    m.each(Intersection(shared, c),
           [&](const char* i) { m.eq(s.FR * s.ZR_N(i), s.F_T * (z(i) - s.GEN(i))); });
    m.call(Procedure<RKProc_PMOLWEIGHT>(0, s.ComponentList(),
                                        [&](auto& p) {
                                            ArrayArgument(p, s.ZR_N, c);
                                            p.Argument(s.MW_A);
                                        }),
           id, 0);
}

// ---- Rows of the feed specification that the material and the polymer stream state alike ----

// The molar density of the mixture from its phases' fractions and densities; a single phase
// states none.
template <class S> void MixtureDensity(S& s, Model& m) {
    m.when(
        is(s.VALIDPHASES, kLiquidFreeWater),
        [&] { m.eq(1, s.RHO * (s.LF1 / s.RHOL1 + (1 - s.LF1) / s.RHOL2)); },
        [&] {
            m.when(
                is(s.VALIDPHASES, kVaporLiquid),
                [&] { m.eq(1, s.RHO * (s.VF / s.RHOV + (1 - s.VF) / s.RHOL)); },
                [&] {
                    m.when(is(s.VALIDPHASES, kVaporLiquidFreeWater) ||
                               is(s.VALIDPHASES, kVaporLiquidLiquid),
                           [&] {
                               m.eq(1, s.RHO * (s.VF / s.RHOV + s.LF1 / s.RHOL1 +
                                                (1 - s.VF - s.LF1) / s.RHOL2));
                           });
                });
        });
}

// For c in the components: target(c) is what `spec` assembles of c from its own element and the
// assays' and blends' compositions `assay` and `blend` (ZN, ZMN or ZVLSTDN).
template <class S, class Target, class Spec, class MA, class MB>
void AssembledRows(S& s, Model& m, Target& target, Spec& spec, MA assay, MB blend) {
    m.each(Components(s), [&](const char* c) {
        StandingOn on(c);
        m.eq(target(c), Assembled(s, spec, assay, blend, *on));
    });
}

// The specified mass vapour fraction against the molar one, through the inlet's composition,
// while the stream has a vapour and a liquid phase.
template <class S> void MassVapourFraction(S& s, Model& m) {
    m.when(is(s.VALIDPHASES, kVaporLiquid) || is(s.VALIDPHASES, kVaporLiquidFreeWater) ||
               is(s.VALIDPHASES, kVaporLiquidLiquid),
           [&] {
               m.eq(s.VFMR * helper::Sum(InletShared(s), Times(s.MWC, s.IN_F.Z)),
                    s.VFR * s.MWV * helper::Sum(Components(s.IN_F), Of(s.IN_F.Z)));
           });
}

// The outlet's slip: the inlet's where it is connected and matched, else 1.
template <class S> void OutletSlip(S& s, Model& m) {
    m.when(
        Connected(s.IN_F), [&] { MatchedSlip(s, m); }, [&] { m.res(-1.0 + s.OUT_P.SLIP); });
}

// The first case whose condition holds, from `from` on; the others are walked for their numbers.
using BasisCase = std::pair<bool, std::function<void()>>;
inline void FirstCase(Model& m, const std::vector<BasisCase>& cases, size_t from = 0) {
    if (from == cases.size()) return;
    m.when(cases[from].first, cases[from].second, [&] { FirstCase(m, cases, from + 1); });
}

} // namespace tolvane::stream
