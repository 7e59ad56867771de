// The feed's composition: the links of the specified component flows to the feed composition, the
// composition basis with the assembly of assays and blends, the concentrations, the specified
// fractions reported on the other bases, the mass vapour fraction and the outlet's slip.
#include "frame/vocabulary/numbering.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/material/stream_groups.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_shared_rows.h"
#include "streams/material/stream_terms.h"

namespace tolvane::stream {

namespace {

// The elements of `first` that every later set holds, in the order of `first`.
template <class... Rest> TXValue Meet(TXValue first, const Rest&... rest) {
    ((first *= rest), ...);
    return first;
}

// The sets the steps run over: the stream's components, the inlet's, and the two feed sets.
struct CompositionSets {
    explicit CompositionSets(RK_MATERIALSTREAM& s)
        : cl(Components(s)), in(Components(s.IN_F)), fi(FeedIndex(s)), fi1(FeedIndex1(s)) {}
    const TXValue& cl;
    const TXValue& in;
    const TXValue& fi;
    const TXValue& fi1;
};

bool TrueComps(RK_MATERIALSTREAM& s) {
    return is(s.TRUECOMPS, "Yes");
}
bool ApparentComps(RK_MATERIALSTREAM& s) {
    return is(s.TRUECOMPS, "No");
}

// for c in `set`: fac(c) * SIGMA(j in `over`: num(j) / den(j)) * den(c) = num(c), the share of c
// in the amounts num counts in the units den converts.
template <class Fac, class Num, class Den>
void ShareRows(Model& m, const TXValue& set, Fac& fac, const TXValue& over, Num& num, Den& den) {
    m.each(set, [&](const char* c) {
        m.eq(fac(c) * helper::Sum(over, Over(num, den)) * den(c), num(c));
    });
}

// for c in `set`: fac(c) * max(SIGMA(j in `over`: z(j)), 0.01) = z(c).
template <class Fac, class Z>
void FlooredRows(Model& m, const TXValue& set, Fac& fac, const TXValue& over, Z& z) {
    m.each(set, [&](const char* c) { m.eq(fac(c) * fmax2(helper::Sum(over, Of(z)), 0.01), z(c)); });
}

// for c in `set`: fac(c) * max(SIGMA(j in `over`: zm(j) / MWC(j)), 0.01 / MAXOVER(MWC)) * MWC(c)
// = zm(c): mass fractions to mole fractions, floored at a hundredth of the smallest moles that
// mass fractions summing to one can make.
template <class Fac, class Zm>
void MassShareRows(RK_MATERIALSTREAM& s, Model& m, const TXValue& set, Fac& fac,
                   const TXValue& over, Zm& zm) {
    const TXValue& cl = Components(s);
    m.each(set, [&](const char* c) {
        m.eq(fac(c) *
                 fmax2(helper::Sum(over, Over(zm, s.MWC)), 0.01 / helper::Maximum(cl, Of(s.MWC))) *
                 s.MWC(c),
             zm(c));
    });
}

// With assays and blends: for c in the components, target(c) is what `spec` assembles of c from
// its own element and the assays' and blends' compositions `assay` and `blend`, and `assembled`
// follows; without them `otherwise`.
template <class Target, class Spec, class MA, class MB, class F, class G>
void WithAssays(RK_MATERIALSTREAM& s, Model& m, Target& target, Spec& spec, MA assay, MB blend,
                F assembled, G otherwise) {
    m.when(
        s.ASSAYBLEND.Logical(),
        [&] {
            AssembledRows(s, m, target, spec, assay, blend);
            assembled();
        },
        otherwise);
}

// The links: the specified component flows normalised into the feed composition (ZR_N on the
// true-component basis, the inlet's Z otherwise), and the stream's component flows from its
// totals where another basis is specified.
void CompositionLinks(RK_MATERIALSTREAM& s, Model& m, const CompositionSets& k) {
    const bool tc = TrueComps(s);
    const bool assays = s.ASSAYBLEND.Logical();
    auto& in = s.IN_F.Z;
    const TXValue fc = FeedComponents(s);
    m.number(233);
    m.ifNumber(78);
    m.when(
        is(s.COMPBASIS, "Mole-Flow") && !assays,
        [&] {
            const auto rows = [&](const TXValue& set, auto& z) {
                m.each(set,
                       [&](const char* c) { m.eq(s.FCR(c), helper::Sum(k.fi, Of(s.FCR)) * z(c)); });
            };
            m.when(
                tc, [&] { rows(fc, s.ZR_N); }, [&] { rows(Meet(k.fi, k.in), in); });
        },
        [&] { m.each(k.cl, [&](const char* c) { m.eq(s.FCN(c), s.F * s.ZN(c)); }); });
    m.when(
        is(s.COMPBASIS, "Mass-Flow") && !assays,
        [&] {
            m.when(
                tc, [&] { ShareRows(m, Meet(k.cl, k.fi), s.ZR_N, fc, s.FMCR, s.MWC); },
                [&] {
                    // Fractions that sum to one whenever the specified mass flows bring more
                    // than 1e-05 kmol/hr; below, the floor keeps the divisor off zero and the
                    // inlet composition determined.
                    m.each(Meet(k.in, k.fi, k.cl), [&](const char* c) {
                        m.eq(in(c),
                             s.FMCR(c) /
                                 (s.MWC(c) * fmax2(helper::Sum(fc, Over(s.FMCR, s.MWC)), 1e-05)));
                    });
                });
        },
        [&] { m.each(k.cl, [&](const char* c) { m.eq(s.FMCN(c), s.FM * s.ZMN(c)); }); });
    m.when(StdVolInUse(s), [&] {
        m.when(
            is(s.COMPBASIS, "StdVol-Flow") && !assays,
            [&] {
                m.when(
                    tc, [&] { ShareRows(m, Meet(k.cl, k.fi), s.ZR_N, fc, s.FVLSTDCR, s.VLSTDC); },
                    [&] { ShareRows(m, Meet(k.in, k.cl, k.fi), in, fc, s.FVLSTDCR, s.VLSTDC); });
            },
            [&] {
                m.when(ApparentComps(s), [&] {
                    m.each(k.fi1,
                           [&](const char* c) { m.eq(s.FVLSTDCN(c), s.FVLSTD * s.ZVLSTDN(c)); });
                });
            });
    });
}

// A fraction basis: with assays and blends the assembled fractions and the inlet composition's
// share of them, else the share of the specified fractions in ZR_N (true components) or in the
// inlet composition. `shares(set, fac, over, z)` writes the share rows of the basis.
struct FractionSets {
    TXValue assembledOver, assembledRows, specifiedOver, trueRows, inletRows;
};
template <class Target, class Spec, class MA, class MB, class Shares>
void FractionBasis(RK_MATERIALSTREAM& s, Model& m, const FractionSets& sets, Target& target,
                   Spec& spec, MA assay, MB blend, Shares shares) {
    WithAssays(
        s, m, target, spec, assay, blend,
        [&] { shares(sets.assembledRows, s.IN_F.Z, sets.assembledOver, target); },
        [&] {
            m.when(
                TrueComps(s), [&] { shares(sets.trueRows, s.ZR_N, sets.specifiedOver, spec); },
                [&] { shares(sets.inletRows, s.IN_F.Z, sets.specifiedOver, spec); });
        });
}

// The members of a mole or mass flow basis: the assembled and the stream's component flows, the
// specified component flows and total, the stream's fractions and total, and the compositions of
// the assays and blends that the user's feed names.
template <class Built, class Flows, class Spec, class Fractions, class MA, class MB>
struct FlowBasis {
    Built& assembled;
    Flows& flows;
    Spec& spec;
    RK_VarParam& specTotal;
    Fractions& fractions;
    RK_VarParam& total;
    MA assay;
    MB blend;
};

// Normalised component flows: the stream's component flows are its total times its fractions,
// which the assembled flows give with assays and blends.
template <class Basis> void NormalisedFlows(RK_MATERIALSTREAM& s, Model& m, const Basis& b) {
    const TXValue& cl = Components(s);
    WithAssays(
        s, m, b.assembled, b.spec, b.assay, b.blend,
        [&] {
            m.each(cl, [&](const char* c) {
                m.eq(b.assembled(c), b.fractions(c) * helper::Sum(cl, Of(b.assembled)));
            });
        },
        [&] { m.each(cl, [&](const char* c) { m.eq(b.flows(c), b.fractions(c) * b.total); }); });
}

// Absolute component flows: the stream's component flows are the assembled or specified ones
// and, on the apparent basis, add up to its total; on the true-component basis without assays
// the specified total is the sum of the specified flows.
template <class Basis> void AbsoluteFlows(RK_MATERIALSTREAM& s, Model& m, const Basis& b) {
    const TXValue& cl = Components(s);
    WithAssays(
        s, m, b.assembled, b.spec, b.assay, b.blend,
        [&] { m.each(cl, [&](const char* c) { m.eq(b.flows(c), b.assembled(c)); }); },
        [&] {
            m.when(
                TrueComps(s),
                [&] {
                    m.eq(b.specTotal, helper::Sum(FeedIndex(s), Of(b.spec)));
                    m.each(cl, [&](const char* c) { m.eq(b.flows(c), b.fractions(c) * b.total); });
                },
                [&] {
                    m.each(Meet(cl, FeedIndex(s)),
                           [&](const char* c) { m.eq(b.flows(c), b.spec(c)); });
                });
        });
    m.when(ApparentComps(s), [&] { m.eq(b.total, helper::Sum(cl, Of(b.flows))); });
}

// Standard-liquid-volume flows, over the second feed set: normalised, the stream's component
// flows from its total on the apparent basis (nothing on the true-component basis), or absolute
// as the mole and mass flows are.
void NormalisedStdVolFlows(RK_MATERIALSTREAM& s, Model& m, const CompositionSets& k) {
    WithAssays(
        s, m, s.FVLSTDC, s.FVLSTDCR, &RK_ASSAY::ZVLSTDN, &RK_BLEND::ZVLSTDN,
        [&] {
            m.each(k.fi1, [&](const char* c) {
                m.eq(s.FVLSTDC(c), helper::Sum(k.fi1, Of(s.FVLSTDC)) * s.ZVLSTDN(c));
            });
        },
        [&] {
            m.when(ApparentComps(s), [&] {
                m.each(k.fi1, [&](const char* c) { m.eq(s.FVLSTDCN(c), s.FVLSTD * s.ZVLSTDN(c)); });
            });
        });
}
void AbsoluteStdVolFlows(RK_MATERIALSTREAM& s, Model& m, const CompositionSets& k) {
    WithAssays(
        s, m, s.FVLSTDC, s.FVLSTDCR, &RK_ASSAY::ZVLSTDN, &RK_BLEND::ZVLSTDN,
        [&] { m.each(k.fi1, [&](const char* c) { m.eq(s.FVLSTDCN(c), s.FVLSTDC(c)); }); },
        [&] {
            m.when(
                TrueComps(s), [&] { m.eq(s.FVLSTDR, helper::Sum(k.fi, Of(s.FVLSTDCR))); },
                [&] {
                    m.each(Meet(k.fi1, k.fi),
                           [&](const char* c) { m.eq(s.FVLSTDCN(c), s.FVLSTDCR(c)); });
                });
        });
    m.when(ApparentComps(s), [&] { m.eq(s.FVLSTD, helper::Sum(k.fi1, Of(s.FVLSTDCN))); });
}

// The composition basis, its first case that holds; a concentration basis has its rows with the
// concentrations (ReportedQuantities).
void CompositionBasis(RK_MATERIALSTREAM& s, Model& m, const CompositionSets& k) {
    const TXValue fc = FeedComponents(s);
    const TXValue inCl = Meet(k.in, k.cl);
    const TXValue clFi = Meet(k.cl, k.fi);
    const TXValue inClFi = Meet(k.in, k.cl, k.fi);
    const auto floored = [&](const TXValue& set, auto& fac, const TXValue& over, auto& z) {
        FlooredRows(m, set, fac, over, z);
    };
    const auto massShares = [&](const TXValue& set, auto& fac, const TXValue& over, auto& z) {
        MassShareRows(s, m, set, fac, over, z);
    };
    const auto volumeShares = [&](const TXValue& set, auto& fac, const TXValue& over, auto& z) {
        ShareRows(m, set, fac, over, z, s.VLSTDC);
    };
    const FlowBasis moles{s.FC, s.FCN, s.FCR, s.FR, s.ZN, s.F, &RK_ASSAY::ZN, &RK_BLEND::ZN};
    const FlowBasis mass{s.FMC, s.FMCN, s.FMCR, s.FMR, s.ZMN, s.FM, &RK_ASSAY::ZMN, &RK_BLEND::ZMN};
    const bool normalised = s.TOTFLOWSPEC.Logical();
    const auto basis = [&](const char* value) { return is(s.COMPBASIS, value); };
    m.number(242);
    FirstCase(m, {{basis("Mole-Frac"),
                   [&] {
                       FractionBasis(s, m, {k.cl, inCl, k.fi, clFi, Meet(k.in, k.fi)}, s.Z, s.ZR,
                                     &RK_ASSAY::ZN, &RK_BLEND::ZN, floored);
                   }},
                  {basis("Mass-Frac"),
                   [&] {
                       FractionBasis(s, m, {k.cl, Meet(inCl, k.cl), fc, clFi, inClFi}, s.ZM, s.ZMR,
                                     &RK_ASSAY::ZMN, &RK_BLEND::ZMN, massShares);
                   }},
                  {basis("StdVol-Frac"),
                   [&] {
                       FractionBasis(s, m,
                                     {FeedComponents1(s), Meet(inCl, k.fi1), fc, clFi, inClFi},
                                     s.ZVLSTD, s.ZVLSTDR, &RK_ASSAY::ZVLSTDN, &RK_BLEND::ZVLSTDN,
                                     volumeShares);
                   }},
                  {basis("Mole-Flow") && normalised, [&] { NormalisedFlows(s, m, moles); }},
                  {basis("Mole-Flow") && !normalised, [&] { AbsoluteFlows(s, m, moles); }},
                  {basis("Mass-Flow") && normalised, [&] { NormalisedFlows(s, m, mass); }},
                  {basis("Mass-Flow") && !normalised, [&] { AbsoluteFlows(s, m, mass); }},
                  {basis("StdVol-Flow") && normalised, [&] { NormalisedStdVolFlows(s, m, k); }},
                  {basis("StdVol-Flow") && !normalised, [&] { AbsoluteStdVolFlows(s, m, k); }}});
}

// The concentrations, the specified fractions of the bases not specified, the
// mass vapour fraction and the outlet's slip.
void ReportedQuantities(RK_MATERIALSTREAM& s, Model& m, const CompositionSets& k) {
    const bool tc = TrueComps(s);
    const TXValue fc = FeedComponents(s);
    const TXValue fcc = Meet(fc, k.cl);
    // Given concentrations make the composition their shares (z = C / sum C), so that it sums to
    // one whatever the density of the state, which the state itself then sets; any other basis
    // reports them. Either row is the statement's one row.
    const bool moleConc = !tc && is(s.COMPBASIS, "Mole-Conc");
    const bool massConc = !tc && is(s.COMPBASIS, "Mass-Conc");
    // Concentrations that do not add up to the density the state solves to are no state at all:
    // their shares are taken, and the report says so.
    if (moleConc) m.sumAgrees("C", fc, s.C, s.RHO, "the molar density of the solved state");
    if (massConc) m.sumAgrees("CM", fc, s.CM, s.RHOM, "the mass density of the solved state");
    m.number(280);
    m.when(
        tc && is(s.COMPBASIS, "Mole-Conc"),
        [&] { m.each(fc, [&](const char* c) { m.eq(s.C(c), s.ZR_N(c) * s.RHO_A); }); },
        [&] {
            m.each(fc, [&](const char* c) {
                m.add(moleConc ? Eq(s.ZN(c) * helper::Sum(fc, Of(s.C)), s.C(c))
                               : Eq(s.C(c), s.ZN(c) * s.RHO));
            });
        });
    m.when(
        tc && is(s.COMPBASIS, "Mass-Conc"),
        [&] { m.each(fcc, [&](const char* c) { m.eq(s.CM(c), s.ZR_N(c) * s.MWC(c) * s.RHO_A); }); },
        [&] {
            m.each(fc, [&](const char* c) {
                m.add(massConc
                          ? Eq(s.ZN(c) * helper::Sum(fc, Over(s.CM, s.MWC)) * s.MWC(c), s.CM(c))
                          : Eq(s.CM(c), s.ZMN(c) * s.RHOM));
            });
        });
    m.when(!is(s.COMPBASIS, "Mass-Frac"), [&] {
        m.when(
            tc,
            [&] {
                m.each(fcc, [&](const char* c) {
                    m.eq(s.ZMR(c) * helper::Sum(k.cl, Times(s.MWC, s.ZR_N)),
                         helper::Sum(k.cl, Of(s.ZR_N)) * s.ZR_N(c) * s.MWC(c));
                });
            },
            [&] { m.each(fc, [&](const char* c) { m.eq(s.ZMR(c), s.ZMN(c)); }); });
    });
    m.when(!is(s.COMPBASIS, "Mole-Frac"), [&] {
        m.when(
            tc, [&] { m.each(fc, [&](const char* c) { m.eq(s.ZR(c), s.ZR_N(c)); }); },
            [&] { m.each(fc, [&](const char* c) { m.eq(s.ZR(c), s.ZN(c)); }); });
    });
    m.number(288);
    MassVapourFraction(s, m);
    OutletSlip(s, m);
}

} // namespace

void FeedCompositionSteps(RK_MATERIALSTREAM& s, Model& m) {
    const CompositionSets k(s);
    CompositionLinks(s, m, k);
    CompositionBasis(s, m, k);
    ReportedQuantities(s, m, k);
    // The conditions between the feed and the outlet side that declare nothing here.
    m.ifNumber(123);
    ReserveConditions(m, 10);
}

} // namespace tolvane::stream
