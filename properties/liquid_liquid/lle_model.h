#pragma once
// The liquid-liquid model's dimensions, assignments and equations, once for both of its forms:
// the model `h` reaches HL1, HL2, LF1, LF2, P, T, X1 and X2 through `Own`, its own in the plain
// model and the enclosing model's in the variant with external state.
#include "properties/common/key_components.h"
#include "properties/liquid_liquid/liquid_split.h"

#include <initializer_list>

namespace tolvane::lle {

// The arrays over the component set (X1 and X2 only where they are the model's own), the key
// components' names over their index set, and the segment flows.
template <class H> void BindArrays(H& h) {
    h.KEYCOMPSA.SetDim(h.RK_KEYCOMPSA_SET1);
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{
             &h.Z, &h.EFF, &h.KLL_A, &h.KLL_B, &h.KLL_C, &h.KLL_D, &h.K, &h.MWC, &h.VLSTDC})
        BindToComponents(*a, h);
    h.SFLOWC.SetDim(h.SEGMENTS);
}

// The key-component names exist for exactly the key components.
template <class H> void IndexSets(Assignments& a, H& h) {
    AssignKeyComponentIndexSet(a, h);
}

// The options from their globals, the key components' names, the bounds, even compositions and
// the fixed inputs (efficiencies 1, the correlation's coefficients and the components' weights
// and volumes at their values).
template <class H> void Assign(Assignments& a, H& h) {
    const TXValue& components = Components(h);
    a(h.PROPMODE, (*h.GLOBALPROPMODE).String());
    liquid_split::AssignFlashOptions(a, h);
    a(h.LLSTABILITYCHECK, (*h.GLOBALLLSTABILITYCHECK).String());
    a(h.KEYCOMPS, RK_StrSetValue());
    a.each(h.KEYCOMPS, [&](const char* s) { a(h.KEYCOMPSA(s), s); });
    AssignStateBounds(a, h);
    for (auto* x : {&Own(h.X1), &Own(h.X2), &h.Z}) AssignEvenFractions(a, *x, components);
    a.each(components, [&](const char* c) { a(h.EFF(c).SPEC(), RK_FIXED); });
    a.each(components, [&](const char* c) { a(h.EFF(c), 1.0); });
    for (auto* k : {&h.KLL_A, &h.KLL_B, &h.KLL_C, &h.KLL_D})
        a.each(components, [&](const char* c) { a((*k)(c).SPEC(), RK_FIXED); });
    a.each(components, [&](const char* c) { a(h.MWC(c).SPEC(), RK_FIXED); });
    a.each(components, [&](const char* c) { a(h.VLSTDC(c).SPEC(), RK_FIXED); });
    a(h.POLYMERPROP, "No");
    ForceRigorousForPolymers(a, h);
}

// The call identifiers, each the model's first one plus its place here.
namespace call {
enum : int {
    kPhaseFactor1,
    kPhaseFactor2,
    kRigParameters,
    kRigMolWeight1,
    kRigMolWeight2,
    kRigEnthalpy1,
    kRigDensity1,
    kRigEnthalpy2,
    kRigDensity2,
    kRigKValues,
    kPolKValues,
    kPolEnthalpy1,
    kPolDensity1,
    kPolEnthalpy2,
    kPolDensity2,
    kLocParameters,
    kLocEnthalpy1,
    kLocMassDensity1,
    kLocMolWeight1,
    kLocEnthalpy2,
    kLocMassDensity2,
    kLocMolWeight2,
    kLocKValues,
    kLocRigKValues,
};
} // namespace call

// X2 (1 + LOCK2) = (1 + LOCK1) EFF K X1 for each component, on the mole basis; on the mass or
// standard-volume basis with the fractions weighted by W and each side multiplied out by the
// other liquid's mean weight, so that nothing is divided.
template <class H> void Equilibrium(Model& m, H& h) {
    auto& x1 = Own(h.X1);
    auto& x2 = Own(h.X2);
    const auto weighted = [&](auto& w) {
        const auto mean = [&](auto& x) {
            return sum(Components(h), [&](const char* j) { return x(j) * w(j); });
        };
        m.each(Components(h), [&](const char* i) {
            m.eq("Equilibrium1", x2(i) * w(i) * (mean(x1) * (1 + h.LOCK2)),
                 (1 + h.LOCK1) * h.EFF(i) * (h.K(i) * x1(i) * (w(i) * mean(x2))));
        });
    };
    m.when(
        is(h.KLLBASIS, "Mole"),
        [&] {
            m.each(Components(h), [&](const char* i) {
                m.eq("Equilibrium1", x2(i) * (1 + h.LOCK2),
                     (1 + h.LOCK1) * h.EFF(i) * (h.K(i) * x1(i)));
            });
        },
        [&] {
            m.when(
                is(h.KLLBASIS, "Mass"), [&] { weighted(h.MWC); },
                [&] { m.when(is(h.KLLBASIS, "StdVol"), [&] { weighted(h.VLSTDC); }); });
        });
}

// K = exp(A + B / TK + C ln TK + D TK) for each component, TK = T + C_TO_K.
template <class H> void KValueCorrelation(Model& m, H& h) {
    const auto tk = [&] { return Own(h.T) + *h.C_TO_K; };
    m.each(Components(h), [&](const char* i) {
        m.eq("Poly_kllvalues", h.K(i),
             exp((h.KLL_A(i) + h.KLL_B(i) / tk()) + (h.KLL_C(i) * log(tk()) + h.KLL_D(i) * tk())));
    });
}

// The K-values of the rigorous property method: T, P, X1 and X2 in.
template <class H> void RigorousKValues(Model& m, H& h, int id) {
    m.call(Procedure<RKProc_PKLLVALUES>(0, h.ComponentList(),
                                        [&](auto& p) {
                                            StateArguments(p, h, Own(h.X1));
                                            ArrayArgument(p, Own(h.X2), Components(h));
                                            ArrayArgument(p, h.K, Components(h));
                                        }),
           id, 0, "Rig_kllvalues");
}

// The liquid-liquid data set, fitted to both liquids, with the liquids' lock values.
template <class H> void Parameters(Model& m, H& h, int id) {
    m.call(Procedure<RKProc_PLLEKC_PAR>(20, h.ComponentList(),
                                        [&](auto& p) {
                                            StateArguments(p, h, Own(h.X1));
                                            ArrayArgument(p, Own(h.X2), Components(h));
                                            liquid_split::Arguments(p, Own(h.LF1), Own(h.LF2));
                                            ArrayArgument(p, h.K, Components(h));
                                            liquid_split::Arguments(
                                                p, Own(h.HL1), Own(h.HL2), h.RHOML1, h.RHOML2,
                                                h.RHOL1, h.RHOL2, h.MWL1, h.MWL2, h.LIQIDMETHOD);
                                            ArrayArgument(p, h.KEYCOMPSA, KeyComponentIndex(h));
                                            liquid_split::Arguments(p, h.DSID, h.LOCK1, h.LOCK2);
                                        }),
           id, 1, "Loc_lle_par");
}

// The polymer K-values: the state and polymer attributes of liquid 1, then X2.
template <class H> void PolymerKValues(Model& m, H& h, int id) {
    m.call(Procedure<RKProc_PKLLVALUESP_MOL>(0, h.ComponentList(),
                                             [&](auto& p) {
                                                 PolymerArguments(p, h, Own(h.X1));
                                                 ArrayArgument(p, Own(h.X2), Components(h));
                                                 ArrayArgument(p, h.K, Components(h));
                                             }),
           id, 0);
}

template <class H> void Rigorous(Model& m, H& h, int first) {
    using namespace liquid_split;
    auto& x1 = Own(h.X1);
    auto& x2 = Own(h.X2);
    m.when(
        is(h.POLYMERPROP, "No") && is(h.LLSTABILITYCHECK, "On"),
        [&] { Parameters(m, h, first + call::kRigParameters); },
        [&] {
            m.eq0(h.LOCK1);
            m.eq0(h.LOCK2);
        });
    MolarDensityTie(m, "Rig_mole_dens_liq1", h.RHOML1, h.MWL1, h.RHOL1);
    MolarDensityTie(m, "Rig_mole_dens_liq2", h.RHOML2, h.MWL2, h.RHOL2);
    MolWeightOf(m, h, x1, h.MWL1, first + call::kRigMolWeight1, "Rig_molweight1");
    MolWeightOf(m, h, x2, h.MWL2, first + call::kRigMolWeight2, "Rig_molweight2");
    RigorousOrPolymer(
        m, h,
        [&] {
            StateCall<RKProc_PENTH_MOL_LIQ>(m, h, x1, Own(h.HL1), first + call::kRigEnthalpy1, 0, 0,
                                            "Rig_enth_mol_liq1");
            StateCall<RKProc_PDENS_MOL_LIQ>(m, h, x1, h.RHOL1, first + call::kRigDensity1, 0, 0,
                                            "Rig_dens_mol_liq1");
            StateCall<RKProc_PENTH_MOL_LIQ>(m, h, x2, Own(h.HL2), first + call::kRigEnthalpy2, 0, 0,
                                            "Rig_enth_mol_liq2");
            StateCall<RKProc_PDENS_MOL_LIQ>(m, h, x2, h.RHOL2, first + call::kRigDensity2, 0, 0,
                                            "Rig_dens_mol_liq2");
            m.when(
                is(h.KLLSPEC, "Property method") || is(h.KLLSPEC, "Property method, rigorous"),
                [&] { RigorousKValues(m, h, first + call::kRigKValues); },
                [&] { KValueCorrelation(m, h); });
        },
        [&] {
            PolymerKValues(m, h, first + call::kPolKValues);
            PolymerCall<RKProc_PENTH_MOL_LIQP>(m, h, x1, Own(h.HL1), first + call::kPolEnthalpy1);
            PolymerCall<RKProc_PDENS_MOL_LIQP>(m, h, x1, h.RHOL1, first + call::kPolDensity1);
            PolymerCall<RKProc_PENTH_MOL_LIQP>(m, h, x2, Own(h.HL2), first + call::kPolEnthalpy2);
            PolymerCall<RKProc_PDENS_MOL_LIQP>(m, h, x2, h.RHOL2, first + call::kPolDensity2);
        });
}

template <class H> void Local(Model& m, H& h, int first) {
    using namespace liquid_split;
    auto& x1 = Own(h.X1);
    auto& x2 = Own(h.X2);
    Parameters(m, h, first + call::kLocParameters);
    LocalLiquidEnthalpy(m, h, x1, h.DSID, 1, Own(h.HL1), first + call::kLocEnthalpy1,
                        "Loc_enth_mol_liq1");
    LocalLiquidMassDensity(m, h, h.DSID, 1, h.RHOML1, first + call::kLocMassDensity1,
                           "Loc_dens_mass_liq1");
    LocalMolWeightOf(m, h, x1, h.DSID, h.MWL1, first + call::kLocMolWeight1, "Loc_molewt_liq1");
    MolarDensityTie(m, "Loc_mole_dens_liq1", h.RHOML1, h.MWL1, h.RHOL1);
    LocalLiquidEnthalpy(m, h, x2, h.DSID, 2, Own(h.HL2), first + call::kLocEnthalpy2,
                        "Loc_enth_mol_liq2");
    LocalLiquidMassDensity(m, h, h.DSID, 2, h.RHOML2, first + call::kLocMassDensity2,
                           "Loc_dens_mass_liq2");
    LocalMolWeightOf(m, h, x2, h.DSID, h.MWL2, first + call::kLocMolWeight2, "Loc_molewt_liq2");
    MolarDensityTie(m, "Loc_mole_dens_liq2", h.RHOML2, h.MWL2, h.RHOL2);
    m.when(
        is(h.KLLSPEC, "Property method"),
        [&] {
            m.call(Procedure<RKProc_PKLLVALUESL>(0,
                                                 [&](auto& p) {
                                                     p.Argument(Own(h.T));
                                                     p.Argument(h.DSID);
                                                     ArrayArgument(p, h.K, Components(h));
                                                 }),
                   first + call::kLocKValues, 0, "Loc_kllvalues");
        },
        [&] {
            m.when(
                is(h.KLLSPEC, "Property method, rigorous"),
                [&] { RigorousKValues(m, h, first + call::kLocRigKValues); },
                [&] { KValueCorrelation(m, h); });
        });
}

// Whether the model's liquids are the rigorous routine's: K-values of the property method on the
// mole basis, no polymer and every efficiency 1.
template <class H> bool SolvesRoutineEquilibrium(H& h) {
    bool unit = true;
    EachElement(Components(h), [&](const char* i) { unit = unit && h.EFF(i).v() == 1.0; });
    return unit && is(h.KLLBASIS, "Mole") && !is(h.KLLSPEC, "KLL correlation") &&
           is(h.POLYMERPROP, "No");
}

// Seven groups. A KLLBASIS or KLLSPEC outside its list would drop the equilibrium rows or take
// the correlation unasked: either fails the set-up, naming the option and its value.
template <class H> void Equations(Model& m, H& h, int first) {
    using namespace liquid_split;
    if (!OptionIn(h.KLLBASIS, {"Mass", "Mole", "StdVol"}) ||
        !OptionIn(h.KLLSPEC, {"KLL correlation", "Property method", "Property method, rigorous"}))
        return;
    m.fractions("Z", Components(h), h.Z);
    CompositionBalance(m, h);
    EnthalpyBalance(m, h);
    PhaseFractions(m, h);
    Equilibrium(m, h);
    PhaseFactorSums(m, h);
    PhaseFactorConditions(m, h, first + call::kPhaseFactor1);
    RigorousOrLocal(
        m, h, [&] { Rigorous(m, h, first); }, [&] { Local(m, h, first); });
}

} // namespace tolvane::lle
