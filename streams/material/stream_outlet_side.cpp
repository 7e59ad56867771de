// The outlet side of a stream whose inlet is connected: the true-component link of reverse flow,
// the stream's derived flows, its specified totals in the direction of flow, the composition that
// enters through a free outlet when the flow turns, and the outlet's slip.
#include "frame/builtins.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/material/stream_groups.h"
#include "streams/material/stream_product_rows.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_shared_rows.h"

namespace tolvane::stream {

namespace {

// The options that decide which rows exist, read once per walk.
struct OutletCase {
    bool tc;
    bool reverse;
    bool cut;
};

bool MassBasis(RK_MATERIALSTREAM& s) {
    const TXValue mass = TXValue::StringSet({"Mass-Conc", "Mass-Flow", "Mass-Frac"});
    return set_contains(s.COMPBASIS.String(), &mass) != 0;
}

// A given mole flow follows the inlet's availability while it runs forward and the outlet's
// reverse availability while it runs backward.
void MoleFlow(RK_MATERIALSTREAM& s, Model& m, const OutletCase& k) {
    const auto through = [&](RK_VarParam& availability) {
        return Pick(k.tc, Eq(s.F, s.F_T * availability), Eq(s.F, s.FR * availability));
    };
    m.when(
        GivenTotal(s.FR),
        [&] {
            m.when(
                k.reverse,
                [&] {
                    m.ifNumber(138);
                    DirectedRow(s, m, s.FR, through);
                },
                [&] { m.eq(s.F, s.FR * s.IN_F.AV); });
        },
        [&] {
            m.when(
                k.tc && k.reverse, [&] { m.eq(s.F_T, s.FR); }, [&] { m.eq(s.F, s.FR); });
        });
}

void MassFlow(RK_MATERIALSTREAM& s, Model& m, const OutletCase& k) {
    m.when(
        GivenTotal(s.FMR),
        [&] {
            m.when(
                k.reverse,
                [&] {
                    m.ifNumber(144);
                    DirectedRow(s, m, s.FMR, [&](RK_VarParam& availability) {
                        return Eq(s.FM, s.FMR * availability);
                    });
                    m.when(k.tc, [&] { m.eq(s.FMR, s.FR * s.MW_A); });
                },
                [&] { m.eq(s.FM, s.FMR * s.IN_F.AV); });
        },
        [&] {
            m.when(
                k.tc && k.reverse, [&] { m.eq(s.F_T * s.MW, s.FMR); }, [&] { m.eq(s.FM, s.FMR); });
        });
}

// `total` from the given values `spec` of each component and of the assays and blends.
template <class Total, class Spec, class AssayPart, class BlendPart>
void Blended(RK_MATERIALSTREAM& s, Model& m, Total& total, Spec& spec, AssayPart assay,
             BlendPart blend) {
    m.each(Components(s), [&](const char* c) {
        StandingOn on(c);
        m.eq(total(c), Assembled(s, spec, assay, blend, *on));
    });
}

// The mass fraction `spec(c)` of the mixture whose mole fractions are the outlet's, `own(c)` in
// the component's own place; the sum of the outlet's fractions makes them sum to one.
template <class Own, class Spec>
void MassRow(RK_MATERIALSTREAM& s, Model& m, Own& own, Spec& spec, const TXValue& specSet,
             const char* c) {
    auto& back = s.OUT_P.ZREV;
    m.eq(helper::Sum(Components(s.OUT_P), Of(back)) * own(c) *
             (s.MWC(c) * helper::Sum(specSet, Of(spec))),
         spec(c) * helper::Sum(OutletShared(s), Times(s.MWC, back)));
}

// The mole fraction `own(c)` as `spec(c)` normalised over `specSet`.
template <class Own, class Spec>
void MoleRow(Model& m, Own& own, Spec& spec, const TXValue& specSet, const char* c) {
    m.eq(own(c) * helper::Sum(specSet, Of(spec)), spec(c));
}

// One basis of the composition entering through the outlet: through the assays and blends, or
// from the given values of the true or the plain components (over `plain`).
template <class Row, class Total, class Spec, class AssayPart, class BlendPart>
void ReverseBasis(RK_MATERIALSTREAM& s, Model& m, const OutletCase& k, Row row, Total& total,
                  Spec& spec, AssayPart assay, BlendPart blend, const TXValue& plain) {
    const TXValue& c = Components(s);
    const TXValue& feed = FeedIndex(s);
    auto& back = s.OUT_P.ZREV;
    m.when(
        s.ASSAYBLEND.Logical(),
        [&] {
            Blended(s, m, total, spec, assay, blend);
            m.each(Intersection(Components(s.OUT_P), c),
                   [&](const char* i) { row(back, total, c, i); });
        },
        [&] {
            m.when(
                k.tc,
                [&] {
                    m.each(Intersection(c, feed),
                           [&](const char* i) { row(s.ZR_N, spec, feed, i); });
                },
                [&] { m.each(plain, [&](const char* i) { row(back, spec, feed, i); }); });
        });
}

// What enters through the free outlet when the flow turns, on the composition basis's side.
void ReverseFeed(RK_MATERIALSTREAM& s, Model& m, const OutletCase& k) {
    const TXValue& out = Components(s.OUT_P);
    const TXValue& feed = FeedIndex(s);
    m.when(
        MassBasis(s),
        [&] {
            const auto row = [&](auto& own, auto& spec, const TXValue& set, const char* i) {
                MassRow(s, m, own, spec, set, i);
            };
            ReverseBasis(s, m, k, row, s.ZM, s.ZMR, &RK_ASSAY::ZMN, &RK_BLEND::ZMN,
                         Intersection(Intersection(out, Components(s)), feed));
        },
        [&] {
            const auto row = [&](auto& own, auto& spec, const TXValue& set, const char* i) {
                MoleRow(m, own, spec, set, i);
            };
            ReverseBasis(s, m, k, row, s.Z, s.ZR, &RK_ASSAY::ZN, &RK_BLEND::ZN,
                         Intersection(out, feed));
        });
    m.res(-1.0 + s.OUT_P.AVREV);
}

} // namespace

void OutletSideGroups(RK_MATERIALSTREAM& s, Model& m) {
    const OutletCase k{is(s.TRUECOMPS, "Yes"), ReverseFlow(s), is(s.PASSTHROUGH, "Cut")};
    m.number(292);
    m.ifNumber(133);
    m.when(Connected(s.IN_F), [&] {
        // With the connection cut the feed's own group states these rows already; stating
        // them twice would leave the system singular.
        m.when(k.tc && k.reverse && !k.cut,
               [&] { TrueComponentRows(s, m, OutletShared(s), s.OUT_P.ZREV, 180979320); });
        m.when(!k.cut, [&] {
            DerivedFlows(s, m);
            MoleFlow(s, m, k);
            MassFlow(s, m, k);
            m.when(!Connected(s.OUT_P) && k.reverse, [&] { ReverseFeed(s, m, k); });
            MatchedSlip(s, m);
        });
    });
}

} // namespace tolvane::stream
