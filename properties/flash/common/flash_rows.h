#pragma once
// The rows every flash model shares: the phase fractions summing to one, the wide vapour
// fraction, the mixture balances (enthalpy, entropy, each component), the closure of the phase
// compositions with their phase factors, the phase-factor complementarity (by the phase-factor
// routine or by the smooth row) and the liquid molar-density link. Each takes the members it
// ties, so a model with more phases states its own with the same blocks.
#include "frame/engine/model.h"
#include "procedures/local/local_procedures.h"
#include "procedures/machinery/procedure_call_site.h"
#include "properties/common/smooth_complementarity.h"

namespace tolvane::flash {

// A phase's share of a mixture property: its fraction times its property.
struct Share {
    RK_VarParam& fraction;
    RK_VarParam& property;
};

// A phase's share of each component: its fraction times its composition.
template <class A> struct CompositionShare {
    RK_VarParam& fraction;
    A& composition;
};
template <class A> CompositionShare(RK_VarParam&, A&) -> CompositionShare<A>;

// A phase's composition with its phase factor, for the closure.
template <class A> struct FactorShare {
    RK_VarParam& factor;
    A& composition;
};
template <class A> FactorShare(RK_VarParam&, A&) -> FactorShare<A>;

// "Phase_fractions": 1 = the sum of the phase fractions, in the order given.
template <class... F> void PhaseFractions(Model& m, F&... fractions) {
    m.eq("Phase_fractions", 1.0, (... + fractions));
}

// "Required_VF": the wide vapour fraction, which leaves 0..1 through the phase factors: the
// vapour's, and the liquid's (with two liquids, a term that grows only when both vanish).
template <class L>
void RequiredVF(Model& m, RK_VarParam& VFR, RK_VarParam& VF, RK_VarParam& VFACTOR,
                L&& liquidFactor) {
    m.eq("Required_VF", VFR, (VF - VFACTOR) + liquidFactor);
}

// A mixture property as the phases' shares of it: total = sum of fraction * property.
template <class... S>
void MixtureBalance(Model& m, const char* label, RK_VarParam& total, const S&... shares) {
    m.eq(label, total, (... + (shares.fraction * shares.property)));
}

// One row per component under `label`: the overall mole fraction as the phases' shares.
template <class Z, class... S>
void ComponentBalancesAs(Model& m, const char* label, const TXValue& components, Z& z,
                         const S&... shares) {
    m.each(components, [&](const char* c) {
        m.eq(label, z(c), (... + (shares.fraction * shares.composition(c))));
    });
}

// "Comp_constraint", one row per component.
template <class Z, class... S>
void ComponentBalances(Model& m, const TXValue& components, Z& z, const S&... shares) {
    ComponentBalancesAs(m, "Comp_constraint", components, z, shares...);
}

// The closure of two phase compositions: each sums to one unless its phase factor relaxes it,
// so the first's factor plus its sum equals the second's.
template <class A, class B>
void CompositionClosure(Model& m, const char* label, const TXValue& components,
                        const FactorShare<A>& first, const FactorShare<B>& second) {
    m.eq(label,
         first.factor +
             sum(
                 components, [&](const char* c) -> auto& { return first.composition(c); }),
         second.factor +
             sum(
                 components, [&](const char* c) -> auto& { return second.composition(c); }));
}

// A phase fraction and its factor through the phase-factor routine, into ZFACTOR.
inline void PhaseFactorCall(Model& m, RK_VarParam& fraction, RK_VarParam& factor,
                            RK_VarParam& ZFACTOR, int id, const char* label) {
    m.call(Procedure<RKProc_PPHASEFAC>(20,
                                       [&](auto& p) {
                                           p.Argument(fraction);
                                           p.Argument(factor);
                                           p.Argument(ZFACTOR);
                                       }),
           id, 0, label);
}

// A phase's factor on the "Procedure" basis, under `label`: its shortfall, one less the sum
// `incipient` of its composition in equilibrium with the phases present, where that is above
// `floor`, else `floor` (0 wherever the phase is absent, and at most 0). The procedure gives the
// phase fractions and normalised compositions, so a factor complementary to its fraction would
// be free wherever its phase is absent: a vapour fraction given as 0 or 1 would hold anywhere
// in the single-phase range, and an enthalpy given there would leave the factor and the wide
// vapour fraction undetermined. At its shortfall the wide vapour fraction meets 0 and 1 only at
// the bubble and dew points.
template <class F, class S>
void ShortfallFactor(Model& m, const char* label, RK_VarParam& factor, F&& floor, S&& incipient) {
    m.eq(label, factor, fmax2(floor, 1.0 - incipient));
}

// How far below 0 the floor of a shortfall measured against a phase present stands, times that
// phase's fraction (0 where it is absent, where the shortfall may lie far below 0). Where the
// phase forms beside it the shortfall stands at 0 to the rounding of what it reads (the vapour's
// water against the water's K-value at a dew point, 5e-15 apart), and a floor of 0 took the row
// flat wherever that rounding fell below 0, whichever side of the phase boundary the flash was
// differenced on: from the side without the phase its fractions are flat too, and nothing in the
// rows tied the enthalpy of a stream given a vapour fraction of 0 or 1 (a run at rest there took
// it to 1e6 GJ/kmol in a step). Within this of 0 the row keeps the shortfall's slope.
inline constexpr double kShortfallRounding = 1e-12;

// A phase's factor on "ProcedurePH", under `label`: as on "Procedure" (ShortfallFactor), but 0
// wherever the flash gives both phases, its vapour fraction `vf` strictly between 0 and 1, as the
// phase-factor routine's complementarity holds it there. Inside the two-phase region the
// shortfall reads a trace's K-value, which its call finds only to its row's tolerance, and would
// carry that error into the factor, beyond its bound 0; at a bubble or dew point and beyond it
// the row is "Procedure"'s, whose slopes there tie the temperature.
template <class F, class S>
void AbsentShortfallFactor(Model& m, const char* label, RK_VarParam& factor, RK_VarParam& vf,
                           F&& floor, S&& incipient) {
    m.eq(label, factor, (vf <= 0.0 || vf >= 1.0) * fmax2(floor, 1.0 - incipient));
}

// The phase-factor routine's result held at 1, under `label`.
inline void UnitPhaseFactor(Model& m, const char* label, RK_VarParam& ZFACTOR) {
    m.res(label, -1.0 + ZFACTOR);
}

// "Equilibrium5": the same for one liquid.
inline void UnitPhaseFactor(Model& m, RK_VarParam& ZFACTOR) {
    UnitPhaseFactor(m, "Equilibrium5", ZFACTOR);
}

// The liquid molar density from the mass density and the molecular weight, both sides scaled
// by 0.05: 0.05 RHOML / MWL = 0.05 RHOL.
inline void DensityLink(Model& m, const char* label, RK_VarParam& RHOML, RK_VarParam& MWL,
                        RK_VarParam& RHOL) {
    m.eq(label, 0.05 * RHOML / MWL, 0.05 * RHOL);
}

} // namespace tolvane::flash
