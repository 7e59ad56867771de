#pragma once
// The statements of the free-water flash models (the plain model, its variant with external
// state and the model with entropy), written over the members of the model `h`, each reached
// through `Own`, with the model's call identifiers `ids`. The plain model and the model with
// entropy state them in one order (flash2w::Equations); the variant orders its rigorous and its
// procedure-flash properties its own way and states those itself from the blocks here.
//
// Groups: "Phase_fractions"; "Required_VF"; with entropy the balance "Entr_constraint"; the
// water's molecular weight; then one group with the flash that FLASHBASIS selects, by the
// model's own equations followed by a property method, or by a flash procedure followed by the
// properties it does not return.
#include "procedures/flash/flash_procedures.h"
#include "properties/common/free_water.h"
#include "properties/flash/common/flash_basis.h"
#include "properties/flash/common/flash_rows.h"
#include "properties/flash/common/phase_calls.h"
#include "properties/flash/free_water/flash2w_calls.h"

#include <initializer_list>
#include <string>
#include <type_traits>

namespace tolvane::flash2w {

// The model with entropy has the mixture and phase entropies.
template <class H> constexpr bool kWithEntropy = requires(H& h) {
    h.SL1;
};
// The variant with external state has no polymer option.
template <class H> constexpr bool kWithPolymer = requires(H& h) {
    h.POLYMERPROP;
};

// The balances of the phase fractions, the wide vapour fraction (the liquids' factors through
// their product: it leaves 1 only when both liquids vanish), with entropy the entropy balance,
// and the free water's molecular weight.
template <class H> void PhaseBalances(Model& m, H& h) {
    auto& VF = Own(h.VF);
    auto& LF1 = Own(h.LF1);
    auto& LF2 = Own(h.LF2);
    flash::PhaseFractions(m, VF, LF1, LF2);
    flash::RequiredVF(m, h.VFR, VF, h.VFACTOR, 1000 * (h.L1FACTOR * h.L2FACTOR));
    if constexpr (kWithEntropy<H>)
        flash::MixtureBalance(m, "Entr_constraint", h.S, flash::Share{VF, h.SV},
                              flash::Share{LF1, h.SL1}, flash::Share{LF2, h.SL2});
    m.eq(*h.MWW, h.MWL2);
}

// "Enth_constraint": the mixture enthalpy as the three phases' shares.
template <class H> void EnthalpyBalance(Model& m, H& h) {
    flash::MixtureBalance(m, "Enth_constraint", h.H, flash::Share{Own(h.VF), Own(h.HV)},
                          flash::Share{Own(h.LF1), Own(h.HL1)},
                          flash::Share{Own(h.LF2), Own(h.HL2)});
}

// Each phase fraction complementary to its factor through the phase-factor routine (liquid 1,
// liquid 2, vapour), the routine's result held at 1.
template <class H> void PhaseFactorCalls(Model& m, H& h, const int (&ids)[3]) {
    flash::PhaseFactorCall(m, Own(h.LF1), h.L1FACTOR, h.ZFACTOR, ids[0], "Equilibrium5");
    flash::PhaseFactorCall(m, Own(h.LF2), h.L2FACTOR, h.ZFACTOR, ids[1], "Equilibrium6");
    flash::PhaseFactorCall(m, Own(h.VF), h.VFACTOR, h.ZFACTOR, ids[2], "Equilibrium7");
    flash::UnitPhaseFactor(m, "Equilibrium8", h.ZFACTOR);
}

// The phase factors of a flash procedure's basis. Where ShortfallFactors holds, each is its
// phase's shortfall where the phase is absent: liquid 1's against the vapour by its K-values, the
// second liquid's `second()` and the vapour's `vapour()` against the liquids whose fractions
// `liquids()` sums (each the sum of that phase's composition in equilibrium with the phases
// present), floored at 0 where the phase it is measured against is absent (with three phases a
// product of fractions is below 0 where the phase is present beside an absent one, and so may
// its shortfall be) and a rounding below it where that phase is present (kShortfallRounding).
// The other procedure bases relate each factor to its fraction through the phase-factor routine.
// The routine's result is held at 1 on both.
template <class H, class S, class V, class L>
void ProcedurePhaseFactors(Model& m, H& h, const int (&ids)[3], flash::FlashBasis basis, S&& second,
                           V&& vapour, L&& liquids) {
    if (!flash::ShortfallFactors(basis)) {
        PhaseFactorCalls(m, h, ids);
        return;
    }
    auto& VF = Own(h.VF);
    flash::ShortfallFactor(
        m, "Equilibrium5", h.L1FACTOR, -flash::kShortfallRounding * VF,
        sum(Components(h), [&](const char* i) { return Own(h.Y)(i) / h.K1(i); }));
    flash::ShortfallFactor(m, "Equilibrium6", h.L2FACTOR, -flash::kShortfallRounding * VF,
                           second());
    flash::ShortfallFactor(m, "Equilibrium7", h.VFACTOR, -flash::kShortfallRounding * liquids(),
                           vapour());
    flash::UnitPhaseFactor(m, "Equilibrium8", h.ZFACTOR);
}

// The phase factors of the free-water flash's procedure bases: as shortfalls, the free water's
// that of the vapour's water against the pure water, and the vapour's that of its composition in
// equilibrium with liquid 1, which holds the water at its solubility where the free water is
// present: measured against liquid 1 alone (beside the free water without it, that composition is
// liquid 1's to form, and the vapour's shortfall against it far below 0).
template <class H>
void FreeWaterProcedurePhaseFactors(Model& m, H& h, const int (&ids)[3], flash::FlashBasis basis) {
    const std::string water = WaterId(h);
    ProcedurePhaseFactors(
        m, h, ids, basis, [&] { return Own(h.Y)(water.c_str()) / h.K2W; },
        [&] { return sum(Components(h), [&](const char* i) { return h.K1(i) * Own(h.X1)(i); }); },
        [&]() -> auto& { return Own(h.LF1); });
}

// The flash by the model's own equations, ahead of its property method: the balances, the
// closure of each liquid's composition against the vapour's, the complementarity (through the
// routine under "Equation", by the smooth rows otherwise), and the free water of water alone.
template <class H>
void EquationFlash(Model& m, H& h, const Calls& ids, flash::FlashBasis basis,
                   const std::string& water) {
    const TXValue& c = Components(h);
    auto& X1 = Own(h.X1);
    auto& X2 = Own(h.X2);
    auto& Y = Own(h.Y);
    auto& VF = Own(h.VF);
    auto& LF1 = Own(h.LF1);
    auto& LF2 = Own(h.LF2);
    EnthalpyBalance(m, h);
    flash::ComponentBalancesAs(m, "Mole_fractions", c, h.Z, flash::CompositionShare{VF, Y},
                               flash::CompositionShare{LF1, X1}, flash::CompositionShare{LF2, X2});
    flash::CompositionClosure(m, "Equilibrium3", c, flash::FactorShare{h.VFACTOR, Y},
                              flash::FactorShare{h.L1FACTOR, X1});
    flash::CompositionClosure(m, "Equilibrium4", c, flash::FactorShare{h.VFACTOR, Y},
                              flash::FactorShare{h.L2FACTOR, X2});
    m.when(
        basis == flash::FlashBasis::kEquation, [&] { PhaseFactorCalls(m, h, ids.phaseFactors); },
        [&] {
            SmoothComplementarityRow(m, "Equilibrium5", h.L1FACTOR, LF1, h.FLASHSMOOTHTOL);
            SmoothComplementarityRow(m, "Equilibrium6", h.L2FACTOR, LF2, h.FLASHSMOOTHTOL);
            SmoothComplementarityRow(m, "Equilibrium7", h.VFACTOR, VF, h.FLASHSMOOTHTOL);
        });
    WaterOnlyInFreeWater(m, "FW_Constraint", c, water, X2);
}

// The water's equilibrium between the vapour and the free water, by a vaporization efficiency
// (EFF2 K2W X2 = Y) or in Murphree form against the entering vapour.
template <class H> void WaterVaporization(Model& m, H& h, const char* label, const char* w) {
    m.eq(label, h.EFF2 * h.K2W * Own(h.X2)(w), Own(h.Y)(w));
}
template <class H> void WaterMurphree(Model& m, H& h, const char* label, const char* w) {
    m.eq(label, Own(h.Y)(w), h.YIN(w) + h.EFF2 * (h.K2W * Own(h.X2)(w) - h.YIN(w)));
}

// A K-value call from T, P, X1 (and with `kPolymer` the polymer attributes) and Y; `out`
// declares the outputs.
template <class Proc, bool kPolymer, class H, class Out>
void KValueCall(Model& m, H& h, int id, const char* label, Out&& out) {
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               if constexpr (kPolymer)
                                   PolymerArguments(p, h, Own(h.X1));
                               else
                                   StateArguments(p, h, Own(h.X1));
                               ArrayArgument(p, Own(h.Y), Components(h));
                               out(p);
                           }),
           id, 0, label);
}

// The water's K-values against liquid 1 and against the free water.
template <bool kPolymer, class H> void WaterKValues(Model& m, H& h, int id, const char* label) {
    using Proc = std::conditional_t<kPolymer, RKProc_PKVALUESP_WAT, RKProc_PKVALUES_WAT>;
    KValueCall<Proc, kPolymer>(m, h, id, label, [&](auto& p) {
        p.Argument(h.K1W);
        p.Argument(h.K2W);
    });
}

// Every component's K-value between liquid 1 and the vapour.
template <class Proc, bool kPolymer, class H>
void Liquid1KValues(Model& m, H& h, int id, const char* label) {
    KValueCall<Proc, kPolymer>(m, h, id, label,
                               [&](auto& p) { ArrayArgument(p, h.K1, Components(h)); });
}

// The rigorous equilibrium of EFFTYPE: every component's between liquid 1 and the vapour through
// the routine, then the water's with the free water.
template <class H>
void RigorousEquilibrium(Model& m, H& h, const Calls& ids, const std::string& water) {
    const TXValue& c = Components(h);
    auto relation = [&](auto& p) {
        ArrayArgument(p, Own(h.Y), c);
        ArrayArgument(p, Own(h.X1), c);
        ArrayArgument(p, h.EFF1, c);
    };
    auto state = [&](auto& p) {
        p.Argument(Own(h.T));
        p.Argument(Own(h.P));
        ArrayArgument(p, h.RESID, c);
    };
    m.when(
        is(Own(h.EFFTYPE), "Vaporization"),
        [&] {
            m.call(Procedure<RKProc_PYKX_WAT>(0, h.ComponentList(),
                                              [&](auto& p) {
                                                  relation(p);
                                                  state(p);
                                              }),
                   ids.rigVaporization, 0, "Rig_Equilibrium1a");
            m.each(WaterOnly(water),
                   [&](const char* w) { WaterVaporization(m, h, "Rig_Equilibrium2a", w); });
        },
        [&] {
            m.call(Procedure<RKProc_PYKX_MURPHREE_WAT>(0, h.ComponentList(),
                                                       [&](auto& p) {
                                                           relation(p);
                                                           ArrayArgument(p, h.YIN, c);
                                                           state(p);
                                                       }),
                   ids.rigMurphree, 0, "Rig_Equilibrium1b");
            m.each(WaterOnly(water),
                   [&](const char* w) { WaterMurphree(m, h, "Rig_Equilibrium2b", w); });
        });
}

// The local property method: the equilibrium of EFFTYPE per component from the data set and the
// water's with the free water, the free-water flash's data set fitted, then every property
// from it.
template <class H>
void LocalProperties(Model& m, H& h, const Calls& ids, const std::string& water) {
    const TXValue& c = Components(h);
    auto& X1 = Own(h.X1);
    auto& Y = Own(h.Y);
    m.when(
        is(Own(h.EFFTYPE), "Vaporization"),
        [&] {
            flash::LocalRelation<RKProc_PYKXL>(m, h, X1, Y, h.EFF1, h.RESID, h.YIN, false,
                                               ids.locVaporization, "Loc_Equilibrium1a");
            m.each(WaterOnly(water),
                   [&](const char* w) { WaterVaporization(m, h, "Loc_Equilibrium2a", w); });
        },
        [&] {
            flash::LocalRelation<RKProc_PYKX_MURPHREEL>(m, h, X1, Y, h.EFF1, h.RESID, h.YIN, true,
                                                        ids.locMurphree, "Loc_Equilibrium1b");
            m.each(WaterOnly(water),
                   [&](const char* w) { WaterMurphree(m, h, "Loc_Equilibrium2b", w); });
        });
    m.call(Procedure<RKProc_PFLASH2W_PAR>(
               10, h.ComponentList(),
               [&](auto& p) {
                   StateArguments(p, h, X1);
                   ArrayArgument(p, Y, c);
                   p.Argument(Own(h.LF1));
                   p.Argument(Own(h.LF2));
                   ArrayArgument(p, h.K1, c);
                   for (RK_VarParam* v : std::initializer_list<RK_VarParam*>{
                            &h.K2W, &Own(h.HL1), &Own(h.HL2), &Own(h.HV), &h.RHOML1, &h.RHOML2,
                            &h.RHOL1, &h.RHOL2, &Own(h.RHOV), &h.MWL1, &Own(h.MWV), &h.DSID})
                       p.Argument(*v);
               }),
           ids.locParameters, 1, "Loc_flash2w_par");
    flash::LocalVapourEnthalpy(m, h, ids.locVapourEnthalpy, "Loc_enth_mol_vap");
    flash::LocalVapourDensity(m, h, ids.locVapourDensity, "Loc_dens_mol_vap");
    LocalLiquidEnthalpy(m, h, X1, h.DSID, 1, Own(h.HL1), ids.locLiquid1Enthalpy,
                        "Loc_enth_mol_liq1");
    LocalLiquidMassDensity(m, h, h.DSID, 1, h.RHOML1, ids.locLiquid1MassDensity,
                           "Loc_dens_mass_liq1");
    LocalMolWeightOf(m, h, X1, h.DSID, h.MWL1, ids.locMolWeightLiquid1, "Loc_molewt_liq1");
    flash::DensityLink(m, "Loc_mole_dens_liq1", h.RHOML1, h.MWL1, h.RHOL1);
    LocalTemperatureCall<RKProc_PENTH_MOL_WATL>(m, h, h.DSID, Own(h.HL2), ids.locWaterEnthalpy,
                                                "Loc_enth_mol_liq2");
    LocalTemperatureCall<RKProc_PDENS_MASS_WATL>(m, h, h.DSID, h.RHOML2, ids.locWaterMassDensity,
                                                 "Loc_dens_mass_liq2");
    flash::DensityLink(m, "Loc_mole_dens_liq2", h.RHOML2, *h.MWW, h.RHOL2);
    LocalMolWeightOf(m, h, Y, h.DSID, Own(h.MWV), ids.locMolWeightVapour, "Loc_molewt_vap");
    flash::LocalKValues(m, h, h.K1, ids.locKValues1, "Loc_kvalues1");
    m.each(WaterOnly(water), [&](const char* w) { m.eq("Loc_K1W", h.K1W, h.K1(w)); });
    flash::LocalStateCall<RKProc_PKVALUES_WATL>(m, h, h.K2W, ids.locKValues2, "Loc_kvalues2");
}

// A flash procedure: `given` declares the two given state variables, then Z and RIGOR (or the
// polymer attributes) follow, then `results` declares the outputs.
template <class Proc, bool kPolymer, class H, class Given, class Results>
void FlashProcedure(Model& m, H& h, int id, const char* label, Given& given, Results& results) {
    m.call(Procedure<Proc>(100, h.ComponentList(),
                           [&](auto& p) {
                               given(p);
                               ArrayArgument(p, h.Z, Components(h));
                               if constexpr (kPolymer) {
                                   p.Argument(h.ZMOMC);
                                   ArrayArgument(p, h.SFLOWC, h.SEGMENTS.Value());
                                   p.Argument(h.SMOMC);
                               } else {
                                   p.Argument(h.RIGOR);
                               }
                               results(p);
                           }),
           id, 0, label);
}

// The flash procedure of a basis, in its plain form and, where the model has the option, its
// polymer form.
template <class Plain, class Polymer, class H, class Given, class Results>
void Flash(Model& m, H& h, int id, const char* label, int polymerId, const char* polymerLabel,
           Given&& given, Results&& results) {
    if constexpr (kWithPolymer<H>)
        RigorousOrPolymer(
            m, h, [&] { FlashProcedure<Plain, false>(m, h, id, label, given, results); },
            [&] { FlashProcedure<Polymer, true>(m, h, polymerId, polymerLabel, given, results); });
    else
        FlashProcedure<Plain, false>(m, h, id, label, given, results);
}

// The flash call of the procedure basis (after the enthalpy balance unless H is given); a basis
// that names none has been reported and makes no call.
template <class H> void FlashCalls(Model& m, H& h, const Calls& ids, flash::FlashBasis selected) {
    using flash::FlashBasis;
    const FlashBasis basis = flash::ThreePhaseCalledFlash(h, selected);
    const TXValue& c = Components(h);
    auto phases = [&](auto& p) {
        ArrayArgument(p, Own(h.Y), c);
        ArrayArgument(p, Own(h.X1), c);
        ArrayArgument(p, Own(h.X2), c);
    };
    auto rest = [&](auto& p) {
        p.Argument(Own(h.LF2));
        p.Argument(Own(h.HV));
        p.Argument(Own(h.HL1));
        p.Argument(Own(h.HL2));
    };
    auto given = [&](RK_VarParam& a, RK_VarParam& b) {
        return [&a, &b](auto& p) {
            p.Argument(a);
            p.Argument(b);
        };
    };
    // The outputs of a basis: `first` ahead of the phase compositions; the plain flash also
    // gives VF after them.
    auto results = [&](RK_VarParam* first, RK_VarParam* second, bool vapourAfter) {
        return [&, first, second, vapourAfter](auto& p) {
            if (first) p.Argument(*first);
            if (second) p.Argument(*second);
            phases(p);
            if (vapourAfter) p.Argument(Own(h.VF));
            rest(p);
        };
    };
    m.when(
        basis == FlashBasis::kProcedurePH,
        [&] {
            Flash<RKProc_PFLASH3PH, RKProc_PFLASH3PHP>(
                m, h, ids.flashPH, ids.flashPHLabel, ids.flashPHPolymer, "Proc_flashPHPol",
                given(Own(h.P), h.H), results(&Own(h.T), &Own(h.VF), false));
        },
        [&] {
            m.when(
                basis == FlashBasis::kProcedurePV,
                [&] {
                    EnthalpyBalance(m, h);
                    Flash<RKProc_PFLASH3PV, RKProc_PFLASH3PVP>(
                        m, h, ids.flashPV, "Proc_flashPV", ids.flashPVPolymer, "Proc_flashPVPol",
                        given(Own(h.P), Own(h.VF)), results(&Own(h.T), nullptr, false));
                },
                [&] {
                    m.when(
                        basis == FlashBasis::kProcedureTV,
                        [&] {
                            EnthalpyBalance(m, h);
                            Flash<RKProc_PFLASH3TV, RKProc_PFLASH3TVP>(
                                m, h, ids.flashTV, "Proc_flashTV", ids.flashTVPolymer,
                                "Proc_flashTVPol", given(Own(h.T), Own(h.VF)),
                                results(&Own(h.P), nullptr, false));
                        },
                        [&] {
                            m.when(basis == FlashBasis::kProcedure, [&] {
                                EnthalpyBalance(m, h);
                                Flash<RKProc_PFLASH3, RKProc_PFLASH3P_MOL>(
                                    m, h, ids.flashTP, ids.flashTPLabel, ids.flashTPPolymer,
                                    "Proc_flashPol", given(Own(h.T), Own(h.P)),
                                    results(nullptr, nullptr, true));
                            });
                        });
                });
        });
}

// The polymer property calls of liquid 1, unlabelled: its density, its enthalpy (none where
// `enthalpy` is 0: a flash procedure gives it), the K-values, and with entropy its entropy.
template <class H>
void PolymerLiquid1(Model& m, H& h, int density, int enthalpy, int kValues1, int kValues2,
                    int entropy) {
    PolymerCall<RKProc_PDENS_MOL_LIQP>(m, h, Own(h.X1), h.RHOL1, density);
    if (enthalpy) PolymerCall<RKProc_PENTH_MOL_LIQP>(m, h, Own(h.X1), Own(h.HL1), enthalpy);
    Liquid1KValues<RKProc_PKVALUESP_MOL, true>(m, h, kValues1, nullptr);
    WaterKValues<true>(m, h, kValues2, nullptr);
    if constexpr (kWithEntropy<H>)
        PolymerCall<RKProc_PENTR_MOL_LIQP>(m, h, Own(h.X1), h.SL1, entropy);
}

// The rigorous property method of the equation-based flash, in the order of the plain model:
// the vapour's density, both density links, the molecular weights, the vapour's and the free
// water's properties, then liquid 1's by the plain or the polymer procedures with the
// equilibrium of EFFTYPE.
template <class H>
void RigorousProperties(Model& m, H& h, const Calls& ids, const std::string& water) {
    const TXValue& c = Components(h);
    auto& X1 = Own(h.X1);
    auto& Y = Own(h.Y);
    StateCall<RKProc_PDENS_MOL_VAP>(m, h, Y, Own(h.RHOV), ids.rigVapourDensity, 0, 0,
                                    "Rig_dens_mol_vap");
    flash::DensityLink(m, "Rig_mole_dens_liq1", h.RHOML1, h.MWL1, h.RHOL1);
    flash::DensityLink(m, "Rig_mole_dens_liq2", h.RHOML2, *h.MWW, h.RHOL2);
    MolWeightOf(m, h, X1, h.MWL1, ids.rigMolWeightLiquid1, "Rig_MW_liq1",
                flash::PhaseMolWeightMode(h));
    MolWeightOf(m, h, Y, Own(h.MWV), ids.rigMolWeightVapour, "Rig_MW_vap",
                flash::PhaseMolWeightMode(h));
    StateCall<RKProc_PENTH_MOL_VAP>(m, h, Y, Own(h.HV), ids.rigVapourEnthalpy, 0, 0,
                                    "Rig_enth_mol_vap");
    WaterCall<RKProc_PDENS_MOL_WAT>(m, h, h.RHOL2, ids.rigWaterDensity, "Rig_dens_mol_liq2");
    WaterCall<RKProc_PENTH_MOL_WAT>(m, h, Own(h.HL2), ids.rigWaterEnthalpy, "Rig_enth_mol_liq2");
    if constexpr (kWithEntropy<H>) {
        StateCall<RKProc_PENTR_MOL_VAP>(m, h, Y, h.SV, ids.rigVapourEntropy, 0, 0,
                                        "Rig_entr_mol_vap");
        WaterCall<RKProc_PENTR_MOL_WAT>(m, h, h.SL2, ids.rigWaterEntropy, "Rig_entr_mol_liq2");
    }
    RigorousOrPolymer(
        m, h,
        [&] {
            StateCall<RKProc_PDENS_MOL_LIQ>(m, h, X1, h.RHOL1, ids.rigLiquid1Density, 0, 0,
                                            "Rig_dens_mol_liq1");
            StateCall<RKProc_PENTH_MOL_LIQ>(m, h, X1, Own(h.HL1), ids.rigLiquid1Enthalpy, 0, 0,
                                            "Rig_enth_mol_liq1");
            flash::KValues(m, h, X1, Y, h.K1, ids.rigKValues1, "Rig_kvalues1");
            WaterKValues<false>(m, h, ids.rigKValues2, "Rig_kvalues2");
            if constexpr (kWithEntropy<H>)
                StateCall<RKProc_PENTR_MOL_LIQ>(m, h, X1, h.SL1, ids.rigLiquid1Entropy, 0, 0,
                                                "Rig_entr_mol_liq1");
            RigorousEquilibrium(m, h, ids, water);
        },
        [&] {
            PolymerLiquid1(m, h, ids.polLiquid1Density, ids.polLiquid1Enthalpy, ids.polKValues1,
                           ids.polKValues2, ids.polLiquid1Entropy);
            m.when(
                is(h.EFFTYPE, "Vaporization"),
                [&] {
                    m.each(c, [&](const char* i) { m.eq(Y(i), h.EFF1(i) * h.K1(i) * X1(i)); });
                    m.each(WaterOnly(water),
                           [&](const char* w) { m.eq(Y(w), h.EFF2 * h.K2W * Own(h.X2)(w)); });
                },
                [&] {
                    m.each(c, [&](const char* i) {
                        m.eq(Y(i), h.YIN(i) + h.EFF1(i) * (h.K1(i) * X1(i) - h.YIN(i)));
                    });
                    m.each(WaterOnly(water),
                           [&](const char* w) { WaterMurphree(m, h, nullptr, w); });
                });
        });
}

// The flash by a procedure, in the order of the plain model: the phase factors, the flash call,
// then the properties it does not return (the vapour's and the free water's, the density links,
// the molecular weights, with entropy the vapour's and the free water's entropies), and liquid
// 1's density and the K-values by the plain or the polymer procedures.
template <class H> void ProcedureFlash(Model& m, H& h, const Calls& ids, flash::FlashBasis basis) {
    auto& X1 = Own(h.X1);
    auto& Y = Own(h.Y);
    FreeWaterProcedurePhaseFactors(m, h, ids.procPhaseFactors, basis);
    FlashCalls(m, h, ids, basis);
    StateCall<RKProc_PDENS_MOL_VAP>(m, h, Y, Own(h.RHOV), ids.procVapourDensity, 0, 0,
                                    "Proc_dens_mol_vap");
    WaterCall<RKProc_PDENS_MOL_WAT>(m, h, h.RHOL2, ids.procWaterDensity, "Proc_dens_mol_liq2");
    flash::DensityLink(m, "Proc_mole_dens_liq1", h.RHOML1, h.MWL1, h.RHOL1);
    flash::DensityLink(m, "Proc_mole_dens_liq2", h.RHOML2, *h.MWW, h.RHOL2);
    MolWeightOf(m, h, X1, h.MWL1, ids.procMolWeightLiquid1, "Proc_MW_liq1");
    MolWeightOf(m, h, Y, Own(h.MWV), ids.procMolWeightVapour, "Proc_MW_vap");
    if constexpr (kWithEntropy<H>) {
        StateCall<RKProc_PENTR_MOL_VAP>(m, h, Y, h.SV, ids.procVapourEntropy, 0, 0,
                                        "Proc_entr_mol_vap");
        WaterCall<RKProc_PENTR_MOL_WAT>(m, h, h.SL2, ids.procWaterEntropy, "Proc_entr_mol_liq2");
    }
    RigorousOrPolymer(
        m, h,
        [&] {
            StateCall<RKProc_PDENS_MOL_LIQ>(m, h, X1, h.RHOL1, ids.procLiquid1Density, 0, 0,
                                            "Proc_dens_mol_liq1");
            flash::KValues(m, h, X1, Y, h.K1, ids.procKValues1, "Proc_kvalues1");
            WaterKValues<false>(m, h, ids.procKValues2, "Proc_kvalues2");
            if constexpr (kWithEntropy<H>)
                StateCall<RKProc_PENTR_MOL_LIQ>(m, h, X1, h.SL1, ids.procLiquid1Entropy, 0, 0,
                                                "Proc_entr_mol_liq1");
        },
        [&] {
            PolymerLiquid1(m, h, ids.polProcLiquid1Density, 0, ids.polProcKValues1,
                           ids.polProcKValues2, ids.polProcLiquid1Entropy);
        });
}

// The local phase entropies of the model with entropy: each phase's entropy data set fitted at
// the state (the vapour's, liquid 1's, the free water's), and the phase's entropy from it.
template <class H> void LocalEntropies(Model& m, H& h, const Calls& ids) {
    auto& Y = Own(h.Y);
    auto& X1 = Own(h.X1);
    StateCall<RKProc_PVAP_ENTR_PAR>(m, h, Y, h.DSID_ENTR_VAP, ids.locVapourEntropyParameters, 5, 1,
                                    "Loc_entr_vap_par");
    m.call(Procedure<RKProc_PENTR_MOL_VAPL>(0,
                                            [&](auto& p) {
                                                StateArguments(p, h, Y);
                                                p.Argument(h.DSID_ENTR_VAP);
                                                p.Argument(h.SV);
                                            }),
           ids.locVapourEntropy, 0, "Loc_entr_mol_vap");
    StateCall<RKProc_PLIQ_ENTR_PAR>(m, h, X1, h.DSID_ENTR_LIQ1, ids.locLiquid1EntropyParameters, 5,
                                    1, "Loc_entr_liq1_par");
    m.call(Procedure<RKProc_PENTR_MOL_LIQL>(0,
                                            [&](auto& p) {
                                                p.Argument(Own(h.T));
                                                ArrayArgument(p, X1, Components(h));
                                                p.Argument(h.DSID_ENTR_LIQ1);
                                                p.Argument(h.SL1);
                                            }),
           ids.locLiquid1Entropy, 0, "Loc_entr_mol_liq1");
    m.call(Procedure<RKProc_PWAT_ENTR_PAR>(5, h.ComponentList(),
                                           [&](auto& p) {
                                               p.Argument(Own(h.T));
                                               p.Argument(Own(h.P));
                                               p.Argument(h.DSID_ENTR_WAT);
                                           }),
           ids.locWaterEntropyParameters, 1, "Loc_entr_wat_par");
    LocalTemperatureCall<RKProc_PENTR_MOL_WATL>(m, h, h.DSID_ENTR_WAT, h.SL2, ids.locWaterEntropy,
                                                "Loc_entr_mol_liq2");
}

// The whole declaration, with the model's rigorous property method `rigorous(water)` and its
// flash by a procedure `procedure(basis)`. A basis that names none, a WATERID outside the
// component list and an MWW that is no weight have been reported and leave nothing to declare.
// All statements after the balances are one group; the model with entropy states its local
// phase entropies last in it, so that the generated names of the statements before them stay as
// they are.
template <class H, class R, class P>
void Declare(Model& m, H& h, const Calls& ids, R&& rigorous, P&& procedure) {
    const flash::FlashBasis basis = flash::SelectedBasis(h.FLASHBASIS);
    if (basis == flash::FlashBasis::kUnknown || !FreeWaterDefined(h)) return;
    const std::string water = WaterId(h);
    const bool byEquations = flash::ByEquations(basis);
    PhaseBalances(m, h);
    m.group([&] {
        m.when(
            byEquations,
            [&] {
                EquationFlash(m, h, ids, basis, water);
                RigorousOrLocal(
                    m, h, [&] { rigorous(water); }, [&] { LocalProperties(m, h, ids, water); });
            },
            [&] { procedure(basis); });
        if constexpr (kWithEntropy<H>)
            m.when(byEquations && !is(h.PROPMODE, "Rigorous"), [&] { LocalEntropies(m, h, ids); });
    });
}

// The declaration of the plain model and the model with entropy.
template <class H> void Equations(Model& m, H& h, const Calls& ids) {
    m.fractions("Z", Components(h), h.Z);
    Declare(
        m, h, ids, [&](const std::string& water) { RigorousProperties(m, h, ids, water); },
        [&](flash::FlashBasis basis) { ProcedureFlash(m, h, ids, basis); });
}

} // namespace tolvane::flash2w
