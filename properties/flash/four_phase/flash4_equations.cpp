// The equations of the four-phase polymer flash, each statement a group of its own: the phase
// split of the vapour and the two liquids by the three-phase flash's phase-factor formulation,
// their properties by the local method, the polymer components held out of them, and the
// polymer phase: its enthalpy, molecular weight and closure, the partition of the ordinary
// components with the second liquid, and the vapour-polymer equilibrium of MONSET's.
#include "properties/flash/four_phase/flash4_members.h"

#include "procedures/caloric/caloric_procedures.h"
#include "properties/flash/common/flash_rows.h"
#include "properties/flash/four_phase/flash4_calls.h"
#include "properties/flash/four_phase/flash4_sets.h"
#include "properties/flash/three_phase/flash3_equations.h"

#include <string>

using namespace tolvane;
using namespace tolvane::flash3;
using tolvane::flash4::ComponentSets;

namespace {

// A component in both POLYMER and MONSET has no vapour, where its vapour-polymer equilibrium
// takes the logarithm of its vapour fraction: the running set-up is told, naming it, and fails.
bool SetsApart(const ComponentSets& s) {
    std::string both;
    EachElement(Intersection(s.polymers, s.monomers), [&](const char* c) {
        if (both.empty()) both = c;
    });
    if (both.empty()) return true;
    FailureSink::Report("component \"" + both +
                        "\" is in both POLYMER and MONSET: held out of the vapour, it has no "
                        "activity for the vapour-polymer equilibrium");
    return false;
}

// The phase split by the phase-factor formulation: the phase fractions, the closure of each
// liquid's composition against the vapour's, and each phase's complementarity with its factor.
void PhaseSplit(Model& m, RK_PROPS_FLASH4& h) {
    const TXValue& c = Components(h);
    flash::PhaseFractions(m, *h.VF, *h.LF1, *h.LF2);
    EachLiquid(h, [&](const Liquid& l) {
        flash::CompositionClosure(m, l.number == 1 ? "Equilibrium3" : "Equilibrium4", c,
                                  flash::FactorShare{h.VFACTOR, *h.Y},
                                  flash::FactorShare{l.FACTOR, l.X});
    });
    flash2w::PhaseFactorCalls(m, h, flash4::kFlash4.phaseFactors);
}

// The vapour and the liquids by the local method: the data set fitted, the equilibrium of each
// ordinary component, the polymer components held out of every phase, then the properties, the
// second liquid's molar density among them.
void LocalPhases(Model& m, RK_PROPS_FLASH4& h, const ComponentSets& s) {
    const flash3::Calls& ids = flash4::kFlash4;
    Parameters(m, h, ids.locParameters);
    LocalVaporization(m, h, s.ordinary, ids);
    // The polymer components' rows keep the statement numbers "RK_Eqn12" to "RK_Eqn14".
    m.number(12);
    for (auto* x : {&*h.Y, &*h.X1, &*h.X2})
        m.each(s.polymers, [&](const char* i) { m.eq0((*x)(i)); });
    LocalVapour(m, h, ids);
    EachLiquid(h, [&](const Liquid& l) { LocalLiquid(m, h, l, ids); });
    const Liquid second = Liquid2(h);
    flash::DensityLink(m, second.labels.locLink, second.RHOML, second.MWL, second.RHOL);
    LocalMolWeightAndKValues(m, h, ids);
}

// The polymer phase: its enthalpy (over the polymer component list) and molecular weight, its
// composition summing to 1, each partitioned component's share from the second liquid's, and
// the Flory-Huggins equilibrium of MONSET's components with the vapour.
void PolymerPhase(Model& m, RK_PROPS_FLASH4& h, const ComponentSets& s) {
    auto& XP = *h.XP;
    auto& X2 = *h.X2;
    auto& KP2 = *h.KP2;
    auto& Y = *h.Y;
    auto& PSAT = *h.PSAT;
    auto& CHI = *h.CHI;
    auto& PHIP = *h.PHIP;
    m.call(Procedure<RKProc_PENTH_MOL_LIQP>(0, &h.POLYNRTL,
                                            [&](auto& p) {
                                                PolymerArguments(p, h, XP);
                                                p.Argument(*h.HLP);
                                            }),
           flash4::kPolymerEnthalpy, 0, "hlp_pr");
    MolWeightOf(m, h, XP, *h.MWP, flash4::kPolymerMolWeight, "Mwp_pr");
    // The polymer phase's rows keep the statement numbers "RK_Eqn29" to "RK_Eqn31".
    m.number(29);
    const auto polymerPhase = [&](const char* i) -> auto& {
        return XP(i);
    };
    m.res(-1.0 + sum(Components(h), polymerPhase));
    m.each(s.partitioned,
           [&](const char* i) { m.eq(XP(i), (1 + h.LOCK2) * KP2(i) * *h.MWP / *h.MWL2 * X2(i)); });
    m.each(s.monomers, [&](const char* i) {
        m.eq(log(Y(i) * *h.P / PSAT(i) / (1 - PHIP)), PHIP + CHI(i) * sqr(PHIP));
    });
}

} // namespace

// Nothing without the enclosing model's members, with a key component outside the component
// list, or with a component in both POLYMER and MONSET (each reported); a fixed feed Z is
// checked as every flash's.
void RK_PROPS_FLASH4::Equations(Model& m) {
    if (!flash4::Bound(*this) || !KeyComponentsInList(*this)) return;
    const ComponentSets sets = flash4::SetsOf(*this);
    if (!SetsApart(sets)) return;
    // No row reads the feed: the enclosing model balances it, and the start flashes it.
    m.fractions("Z", Components(*this), Z);
    PhaseSplit(m, *this);
    LocalPhases(m, *this, sets);
    PolymerPhase(m, *this, sets);
}
