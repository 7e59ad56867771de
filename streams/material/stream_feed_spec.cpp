// The feed specification of a stream that nothing upstream fixes (its inlet free, or the
// connection cut): the true-component relations, the total flow on its basis, the mixture
// density and the mixture relations; the composition follows in FeedCompositionSteps.
#include "frame/vocabulary/numbering.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/material/stream_groups.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_shared_rows.h"
#include "streams/material/stream_terms.h"

namespace tolvane::stream {

namespace {

// The options that decide which rows exist, read once per walk.
struct FeedCase {
    bool tc;
    bool reverse;
};

// A specified total on the mole or standard-volume basis. Given, it drives `flow` through the
// inlet's flow factor (on true components the true flow drives F in its place), under reverse
// flow through the outlet's while it is negative: conditional rows numbered from `block`. Not
// given, it reports `flow` (on true components F reports the true flow).
void DrivenTotal(RK_MATERIALSTREAM& s, Model& m, const FeedCase& k, RK_REALVARIABLE& total,
                 RK_VarParam& flow, int block) {
    const auto trueForm = [&](RK_VarParam& factor) { return Eq(s.F_T * factor, s.F); };
    const auto plainForm = [&](RK_VarParam& factor) { return Eq(total * factor, flow); };
    m.when(
        GivenTotal(total),
        [&] {
            m.when(
                k.reverse,
                [&] {
                    m.when(
                        k.tc,
                        [&] {
                            m.ifNumber(block);
                            DirectedRow(s, m, total, trueForm);
                        },
                        [&] {
                            m.ifNumber(block + 1);
                            DirectedRow(s, m, total, plainForm);
                        });
                },
                [&] { m.add(Pick(k.tc, trueForm(s.IN_F.AV), plainForm(s.IN_F.AV))); });
        },
        [&] { m.add(Pick(k.tc, Eq(s.F_T, s.F), Eq(total, flow))); });
}

void MoleBasis(RK_MATERIALSTREAM& s, Model& m, const FeedCase& k) {
    DrivenTotal(s, m, k, s.FR, s.F, 46);
    // Absolute component mass flows of true components weigh the specified feed.
    const bool feedWeight = k.tc && is(s.COMPBASIS, "Mass-Flow") && !s.TOTFLOWSPEC.Logical();
    m.add(Pick(feedWeight, Eq(s.FMR, s.FR * s.MW_A), Eq(s.FMR, s.FR * s.MW)));
    m.eq(s.FR, s.FVR * s.RHO);
}

void MassBasis(RK_MATERIALSTREAM& s, Model& m, const FeedCase& k) {
    const auto form = [&](RK_VarParam& factor) { return Eq(s.FMR * factor, s.FM); };
    m.when(
        GivenTotal(s.FMR),
        [&] {
            m.when(
                k.reverse,
                [&] {
                    m.ifNumber(54);
                    DirectedRow(s, m, s.FMR, form);
                },
                [&] { m.eq(s.FMR * s.IN_F.AV, s.FM); });
        },
        [&] { m.add(Pick(k.tc, Eq(s.F_T, s.F), Eq(s.FMR, s.FM))); });
    m.add(Pick(k.tc, Eq(s.FMR, s.FR * s.MW_A), Eq(s.FMR, s.FR * s.MW)));
    m.eq(s.FR, s.FVR * s.RHO);
}

// A given volume flow is carried by the flow factors as the totals of the other bases are, the
// direction chosen by its sign under reverse flow. Both forms take the same numbers (a reserved
// condition, a condition and two statements), so that every later statement keeps its name.
void VolumeBasis(RK_MATERIALSTREAM& s, Model& m, const FeedCase& k) {
    const auto trueForm = [&](RK_VarParam& factor) { return Eq(s.F_T * factor, s.FV * s.RHO); };
    const auto plainForm = [&](RK_VarParam& factor) { return Eq(s.FVR * factor, s.FV); };
    const auto form = [&](RK_VarParam& factor) {
        return k.tc ? trueForm(factor) : plainForm(factor);
    };
    m.when(
        GivenTotal(s.FVR),
        [&] {
            ReserveConditions(m, 1);
            if (k.reverse)
                DirectedRow(s, m, s.FVR, form);
            else
                m.add(Pick(k.tc, trueForm(s.IN_F.AV), plainForm(s.IN_F.AV)));
        },
        [&] { m.add(Pick(k.tc, Eq(s.F_T, s.F), Eq(s.FVR, s.FV))); });
    m.eq(s.FMR, s.FR * s.MW);
    m.eq(s.FR, s.FVR * s.RHO);
}

// The total flow on the specified basis; any other basis states nothing here.
void TotalFlow(RK_MATERIALSTREAM& s, Model& m, const FeedCase& k) {
    m.when(
        is(s.FLOWBASIS, "Mole"), [&] { MoleBasis(s, m, k); },
        [&] {
            m.when(
                is(s.FLOWBASIS, "Mass"), [&] { MassBasis(s, m, k); },
                [&] {
                    m.when(
                        is(s.FLOWBASIS, "Volume"), [&] { VolumeBasis(s, m, k); },
                        [&] {
                            m.when(is(s.FLOWBASIS, "StdVol"),
                                   [&] { DrivenTotal(s, m, k, s.FVLSTDR, s.FVLSTD, 66); });
                        });
                });
        });
}

// The inlet's molar volume, the volume and mass totals, the standard-liquid-volume total, the
// mass fractions and the standard-liquid-volume fractions.
void MixtureRelations(RK_MATERIALSTREAM& s, Model& m, const FeedCase& k) {
    const TXValue& c = Components(s);
    m.eq(1.0, s.IN_F.V * s.RHO);
    m.eq(s.F, s.FV * s.RHO);
    m.eq(s.FM, s.F * s.MW);
    m.when(StdVolInUse(s), [&] {
        m.when(
            k.tc,
            [&] {
                m.eq(s.FVLSTDR, s.FR * helper::Sum(c, Times(s.ZR_N, s.VLSTDC)));
                m.when(is(s.COMPBASIS, "StdVol-Flow") && !s.TOTFLOWSPEC.Logical() &&
                           !s.PDRIVEN.Logical(),
                       [&] { m.eq(s.F, s.F_T); });
            },
            [&] { m.eq(s.FVLSTD, s.F * helper::Sum(c, Times(s.ZN, s.VLSTDC))); });
    });
    m.when(
        k.tc,
        [&] {
            m.each(c, [&](const char* i) {
                m.eq(s.ZMN(i) * helper::Sum(c, Times(s.MWC, s.ZN)),
                     helper::Sum(c, Of(s.ZN)) * s.ZN(i) * s.MWC(i));
            });
        },
        [&] {
            // On "Mass-Flow" with assays and blends the basis gives the mass fractions and the
            // mole fractions follow from them: with their sum as a factor (as on true components)
            // the sum follows too, where the plain form leaves it free.
            const bool fromMass = is(s.COMPBASIS, "Mass-Flow") && s.ASSAYBLEND.Logical();
            m.each(c, [&](const char* i) {
                m.add(fromMass ? Eq(s.ZMN(i) * helper::Sum(c, Times(s.MWC, s.ZN)),
                                    helper::Sum(c, Of(s.ZN)) * s.ZN(i) * s.MWC(i))
                               : Eq(s.ZMN(i) * s.MW, s.ZN(i) * s.MWC(i)));
            });
        });
    // The standard-volume fractions from the mole fractions, so that they are determined wherever
    // the mole fractions are; the mole fractions' sum stands as a factor, as they need not add up
    // to one while the solve moves them.
    m.when(is(s.TRUECOMPS, "No") && StdVolInUse(s), [&] {
        m.each(Intersection(c, FeedIndex1(s)), [&](const char* i) {
            m.eq(s.ZVLSTDN(i) * helper::Sum(c, Times(s.ZN, s.VLSTDC)),
                 helper::Sum(c, Of(s.ZN)) * s.ZN(i) * s.VLSTDC(i));
        });
    });
}

} // namespace

void FeedGroups(RK_MATERIALSTREAM& s, Model& m) {
    const FeedCase k{is(s.TRUECOMPS, "Yes"), ReverseFlow(s)};
    m.number(185);
    m.ifNumber(29);
    m.when(!Connected(s.IN_F) || is(s.PASSTHROUGH, "Cut"), [&] {
        // The conditions between the stream's totals and the feed that declare nothing here.
        ReserveConditions(m, 11);
        GivenFeed(s, m, k.reverse);
        m.when(k.tc, [&] { TrueComponentRows(s, m, InletShared(s), s.IN_F.Z, 180859712); });
        TotalFlow(s, m, k);
        MixtureDensity(s, m);
        MixtureRelations(s, m, k);
        FeedCompositionSteps(s, m);
    });
}

} // namespace tolvane::stream
