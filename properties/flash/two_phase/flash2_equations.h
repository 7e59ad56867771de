#pragma once
// The equations of the two-phase flash models (the plain model, its variant with external
// state and the model with entropy), written once over the members of the model `h`, each
// reached through `Own`. The groups: "Phase_fractions"; "Required_VF"; with entropy the balance
// "Entr_constraint"; then one group with the flash that FLASHBASIS selects, by the model's own
// equations followed by the property methods, or by a flash procedure followed by the
// procedure-basis property calls. Each call's identifier is the model's first one plus its
// place in `Call`.
#include "procedures/flash/flash_procedures.h"
#include "properties/flash/common/flash_basis.h"
#include "properties/flash/common/flash_rows.h"
#include "properties/flash/common/phase_calls.h"

namespace tolvane::flash2 {

enum Call : int {
    kPhaseFactorLiquid,
    kPhaseFactorVapour,
    kProcPhaseFactorLiquid,
    kProcPhaseFactorVapour,
    kFlashPH,
    kFlashPHPolymer,
    kFlashPV,
    kFlashPVPolymer,
    kFlashTV,
    kFlashTVPolymer,
    kFlashTP,
    kFlashTPPolymer,
    kProcLiquidDensity,
    kProcKValues,
    kProcLiquidEntropy,
    kProcPolymerLiquidDensity,
    kProcPolymerKValues,
    kProcPolymerLiquidEntropy,
    kProcVapourDensity,
    kProcMolWeightLiquid,
    kProcMolWeightVapour,
    kProcVapourEntropy,
    kRigVapourEnthalpy,
    kRigVapourDensity,
    kRigMolWeightLiquid,
    kRigMolWeightVapour,
    kRigVapourEntropy,
    kRigLiquidEnthalpy,
    kRigLiquidDensity,
    kRigLiquidEntropy,
    kRigVaporization,
    kRigMurphree,
    kPolLiquidEnthalpy,
    kPolLiquidDensity,
    kPolLiquidEntropy,
    kPolKValues,
    kPolVaporization,
    kLocParametersDamped,
    kLocParameters,
    kLocVaporization,
    kLocMurphree,
    kLocVapourEnthalpy,
    kLocVapourDensity,
    kLocLiquidEnthalpy,
    kLocLiquidMassDensity,
    kLocMolWeightLiquid,
    kLocMolWeightVapour,
    kLocKValues,
    kLocLiquidEntropyParameters,
    kLocVapourEntropyParameters,
    kLocVapourEntropy,
    kLocLiquidEntropy,
    kProcOneVapourEnthalpy,
    kProcOneLiquidEnthalpy,
};

// The model with entropy has the mixture and phase entropies and their own local data sets.
template <class H> constexpr bool kWithEntropy = requires(H& h) {
    h.SL;
};

// A call with the polymer inputs after the composition (T, P, X, ZMOMC, SFLOWC, SMOMC), then
// `more` for any further inputs and the outputs.
template <class Proc, class H, class More>
void PolymerStateCall(Model& m, H& h, int id, const char* label, More&& more) {
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               PolymerArguments(p, h, Own(h.X));
                               more(p);
                           }),
           id, 0, label);
}

// A flash procedure: `given` declares the two given state variables, then Z (and the polymer
// inputs) follow, then `results` declares the outputs.
template <class Proc, class H, class Given, class Results>
void FlashProcedure(Model& m, H& h, bool polymer, int id, const char* label, Given& given,
                    Results& results) {
    m.call(Procedure<Proc>(100, h.ComponentList(),
                           [&](auto& p) {
                               given(p);
                               ArrayArgument(p, h.Z, Components(h));
                               if (polymer) {
                                   p.Argument(h.ZMOMC);
                                   ArrayArgument(p, h.SFLOWC, h.SEGMENTS.Value());
                                   p.Argument(h.SMOMC);
                               }
                               results(p);
                           }),
           id, 0, label);
}

// The flash procedure of a basis in its plain and its polymer form.
template <class Plain, class Polymer, class H, class Given, class Results>
void Flash(Model& m, H& h, int id, const char* label, const char* polymerLabel, Given&& given,
           Results&& results) {
    RigorousOrPolymer(
        m, h, [&] { FlashProcedure<Plain>(m, h, false, id, label, given, results); },
        [&] { FlashProcedure<Polymer>(m, h, true, id + 1, polymerLabel, given, results); });
}

// The split of a feed that boils over less than T can tell apart on "Procedure" (one component,
// the only one of the list or beside others at zero, or beside traces: OneComponentRows), in
// place of the T-P flash call, whose vapour fraction steps from one end to the other within a
// rounding of T there: no temperature would give a fraction between. The feed is split by the
// routine's K-values at the vapour fraction, each phase normalised as the T-P flash gives it:
// X proportional to Z / (1 + VF (K - 1)) and Y to K X (of one component, both phases the feed;
// beside traces, which part by their K-values), with the routine's enthalpies at T; the vapour
// fraction is the wide one within 0..1, and the factors' rows, as they read the T-P flash's
// phases, put T where both phases close.
template <class H> void OneComponentSplit(Model& m, H& h, int first) {
    const TXValue& c = Components(h);
    auto& X = Own(h.X);
    auto& Y = Own(h.Y);
    auto& VF = Own(h.VF);
    const auto vapour = [&](const char* i) { return h.K(i) * X(i); };
    const auto liquid = [&](const char* i) { return h.Z(i) / (1.0 + VF * (h.K(i) - 1.0)); };
    m.each(c, [&](const char* i) { m.eq("Proc_one_vapour", Y(i), vapour(i) / sum(c, vapour)); });
    m.each(c, [&](const char* i) { m.eq("Proc_one_liquid", X(i), liquid(i) / sum(c, liquid)); });
    m.eq("Proc_one_VF", VF, fmin2(fmax2(VF - h.VFACTOR + h.LFACTOR, 0.0), 1.0));
    StateCall<RKProc_PENTH_MOL_VAP>(m, h, Y, Own(h.HV), first + kProcOneVapourEnthalpy, 0, 0,
                                    "Proc_enth_mol_vap");
    StateCall<RKProc_PENTH_MOL_LIQ>(m, h, X, Own(h.HL), first + kProcOneLiquidEnthalpy, 0, 0,
                                    "Proc_enth_mol_liq");
}

// The flash by a procedure: the phase factors (on "Procedure" and "ProcedurePH" at their phases'
// shortfalls, on the other procedure bases through the phase-factor routine), the flash call
// (with the enthalpy balance first unless H is given), then the phase properties the flash
// call does not return.
template <class H> void ProcedureFlash(Model& m, H& h, int first, flash::FlashBasis basis) {
    using flash::FlashBasis;
    const TXValue& c = Components(h);
    auto& X = Own(h.X);
    auto& Y = Own(h.Y);
    // On "Procedure" and "ProcedurePH" each factor is its phase's shortfall where the phase is
    // absent. Its floor is minus the product of the phase fractions, not 0: the same on every
    // state the procedure gives (the product is 0 where a phase is absent, and the shortfall 0
    // where both are present), but where the other phase is the absent one the row keeps a
    // derivative, on the fractions, which a floor of 0 leaves without any at a bubble or dew
    // point. On "ProcedurePH" both factors are 0 wherever both phases are present
    // (AbsentShortfallFactor).
    auto& LF = Own(h.LF);
    auto& VF = Own(h.VF);
    const auto liquidIncipient = [&] {
        return sum(c, [&](const char* i) { return Y(i) / h.K(i); });
    };
    const auto vapourIncipient = [&] {
        return sum(c, [&](const char* i) { return h.K(i) * X(i); });
    };
    if (basis == FlashBasis::kProcedure) {
        flash::ShortfallFactor(m, "Equilibrium3", h.LFACTOR, -(LF * VF), liquidIncipient());
        flash::ShortfallFactor(m, "Equilibrium4", h.VFACTOR, -(VF * LF), vapourIncipient());
    } else if (flash::ShortfallFactors(basis)) {
        flash::AbsentShortfallFactor(m, "Equilibrium3", h.LFACTOR, VF, -(LF * VF),
                                     liquidIncipient());
        flash::AbsentShortfallFactor(m, "Equilibrium4", h.VFACTOR, VF, -(VF * LF),
                                     vapourIncipient());
    } else {
        flash::PhaseFactorCall(m, LF, h.LFACTOR, h.ZFACTOR, first + kProcPhaseFactorLiquid,
                               "Equilibrium3");
        flash::PhaseFactorCall(m, VF, h.VFACTOR, h.ZFACTOR, first + kProcPhaseFactorVapour,
                               "Equilibrium4");
    }
    flash::UnitPhaseFactor(m, h.ZFACTOR);
    auto phases = [&](auto& p) {
        ArrayArgument(p, Y, c);
        ArrayArgument(p, X, c);
    };
    auto enthalpies = [&](auto& p) {
        p.Argument(Own(h.HV));
        p.Argument(Own(h.HL));
    };
    m.when(
        basis == FlashBasis::kProcedurePH,
        [&] {
            Flash<RKProc_PFLASHPH, RKProc_PFLASHPHP>(
                m, h, first + kFlashPH, "Proc_flashPH", "Proc_flashPHPol",
                [&](auto& p) {
                    p.Argument(Own(h.P));
                    p.Argument(h.H);
                },
                [&](auto& p) {
                    p.Argument(Own(h.T));
                    p.Argument(Own(h.VF));
                    phases(p);
                    enthalpies(p);
                });
        },
        [&] {
            flash::MixtureBalance(m, "Enth_constraint", h.H, flash::Share{Own(h.VF), Own(h.HV)},
                                  flash::Share{Own(h.LF), Own(h.HL)});
            m.when(
                basis == FlashBasis::kProcedurePV,
                [&] {
                    Flash<RKProc_PFLASHPV, RKProc_PFLASHPVP>(
                        m, h, first + kFlashPV, "Proc_flashPV", "Proc_flashPVOL",
                        [&](auto& p) {
                            p.Argument(Own(h.P));
                            p.Argument(Own(h.VF));
                        },
                        [&](auto& p) {
                            p.Argument(Own(h.T));
                            phases(p);
                            enthalpies(p);
                        });
                },
                [&] {
                    m.when(
                        basis == FlashBasis::kProcedureTV,
                        [&] {
                            Flash<RKProc_PFLASHTV, RKProc_PFLASHTVP>(
                                m, h, first + kFlashTV, "Proc_flashTV", "Proc_flashTVOL",
                                [&](auto& p) {
                                    p.Argument(Own(h.T));
                                    p.Argument(Own(h.VF));
                                },
                                [&](auto& p) {
                                    p.Argument(Own(h.P));
                                    phases(p);
                                    enthalpies(p);
                                });
                        },
                        [&] {
                            m.when(
                                flash::OneComponentRows(h), [&] { OneComponentSplit(m, h, first); },
                                [&] {
                                    Flash<RKProc_PFLASH, RKProc_PFLASHP_MOL>(
                                        m, h, first + kFlashTP, "Proc_flash", "Proc_flashPol",
                                        [&](auto& p) {
                                            p.Argument(Own(h.T));
                                            p.Argument(Own(h.P));
                                        },
                                        [&](auto& p) {
                                            phases(p);
                                            p.Argument(Own(h.VF));
                                            enthalpies(p);
                                        });
                                });
                        });
                });
        });
    RigorousOrPolymer(
        m, h,
        [&] {
            StateCall<RKProc_PDENS_MOL_LIQ>(m, h, X, h.RHOL, first + kProcLiquidDensity, 0, 0,
                                            "Proc_dens_mol_liq");
            flash::KValues(m, h, first + kProcKValues, "Proc_kvalues");
            if constexpr (kWithEntropy<H>)
                StateCall<RKProc_PENTR_MOL_LIQ>(m, h, X, h.SL, first + kProcLiquidEntropy, 0, 0,
                                                "Proc_entr_mol_liq");
        },
        [&] {
            PolymerStateCall<RKProc_PDENS_MOL_LIQP>(m, h, first + kProcPolymerLiquidDensity,
                                                    "Proc_dens_mol_liqPol",
                                                    [&](auto& p) { p.Argument(h.RHOL); });
            PolymerStateCall<RKProc_PKVALUESP_MOL>(m, h, first + kProcPolymerKValues,
                                                   "Proc_kvaluesPol", [&](auto& p) {
                                                       ArrayArgument(p, Y, c);
                                                       ArrayArgument(p, h.K, c);
                                                   });
            if constexpr (kWithEntropy<H>)
                PolymerStateCall<RKProc_PENTR_MOL_LIQP>(m, h, first + kProcPolymerLiquidEntropy,
                                                        "Proc_entr_mol_pol",
                                                        [&](auto& p) { p.Argument(h.SL); });
        });
    StateCall<RKProc_PDENS_MOL_VAP>(m, h, Y, Own(h.RHOV), first + kProcVapourDensity, 0, 0,
                                    "Proc_dens_mol_vap");
    flash::DensityLink(m, "Proc_mole_dens_liq", h.RHOML, h.MWL, h.RHOL);
    MolWeightOf(m, h, X, h.MWL, first + kProcMolWeightLiquid, "Proc_MW_liq");
    MolWeightOf(m, h, Y, Own(h.MWV), first + kProcMolWeightVapour, "Proc_MW_vap");
    if constexpr (kWithEntropy<H>)
        StateCall<RKProc_PENTR_MOL_VAP>(m, h, Y, h.SV, first + kProcVapourEntropy, 0, 0,
                                        "Proc_entr_mol_vap");
}

// The rigorous property methods: the vapour's enthalpy, density and both molecular weights
// (and with entropy the vapour's entropy), then the liquid's by the plain or the polymer
// procedures with the equilibrium relation of EFFTYPE. The liquid molar density comes from a
// procedure and the link gives the mass density; the model with entropy states the link last,
// after its polymer calls, whose generated names do not move.
template <class H> void RigorousProperties(Model& m, H& h, int first) {
    const TXValue& c = Components(h);
    auto& X = Own(h.X);
    auto& Y = Own(h.Y);
    const bool vaporization = is(Own(h.EFFTYPE), "Vaporization");
    StateCall<RKProc_PENTH_MOL_VAP>(m, h, Y, Own(h.HV), first + kRigVapourEnthalpy, 0, 0,
                                    "Rig_enth_mol_vap");
    StateCall<RKProc_PDENS_MOL_VAP>(m, h, Y, Own(h.RHOV), first + kRigVapourDensity, 0, 0,
                                    "Rig_dens_mol_vap");
    if constexpr (!kWithEntropy<H>)
        flash::DensityLink(m, "Rig_mole_dens_liq", h.RHOML, h.MWL, h.RHOL);
    MolWeightOf(m, h, X, h.MWL, first + kRigMolWeightLiquid, "Rig_MW_liq",
                flash::PhaseMolWeightMode(h));
    MolWeightOf(m, h, Y, Own(h.MWV), first + kRigMolWeightVapour, "Rig_MW_vap",
                flash::PhaseMolWeightMode(h));
    if constexpr (kWithEntropy<H>)
        StateCall<RKProc_PENTR_MOL_VAP>(m, h, Y, h.SV, first + kRigVapourEntropy, 0, 0,
                                        "Rig_entr_mol_vap");
    auto relation = [&](auto& p) {
        ArrayArgument(p, Y, c);
        ArrayArgument(p, X, c);
        ArrayArgument(p, h.EFF, c);
        p.Argument(0.0);
    };
    RigorousOrPolymer(
        m, h,
        [&] {
            StateCall<RKProc_PENTH_MOL_LIQ>(m, h, X, Own(h.HL), first + kRigLiquidEnthalpy, 0, 0,
                                            "Rig_enth_mol_liq");
            StateCall<RKProc_PDENS_MOL_LIQ>(m, h, X, h.RHOL, first + kRigLiquidDensity, 0, 0,
                                            "Rig_dens_mol_liq");
            if constexpr (kWithEntropy<H>)
                StateCall<RKProc_PENTR_MOL_LIQ>(m, h, X, h.SL, first + kRigLiquidEntropy, 0, 0,
                                                "Rig_entr_mol_liq");
            m.when(
                vaporization,
                [&] {
                    m.call(Procedure<RKProc_PYKX>(0, h.ComponentList(),
                                                  [&](auto& p) {
                                                      relation(p);
                                                      p.Argument(Own(h.T));
                                                      p.Argument(Own(h.P));
                                                      p.Argument(h.VALIDPHASES.String());
                                                      ArrayArgument(p, h.RESID, c);
                                                  }),
                           first + kRigVaporization, 0, "Rig_Equilibrium1a");
                },
                [&] {
                    m.call(Procedure<RKProc_PYKX_MURPHREE>(0, h.ComponentList(),
                                                           [&](auto& p) {
                                                               relation(p);
                                                               ArrayArgument(p, h.YIN, c);
                                                               p.Argument(Own(h.T));
                                                               p.Argument(Own(h.P));
                                                               p.Argument(h.VALIDPHASES.String());
                                                               ArrayArgument(p, h.RESID, c);
                                                           }),
                           first + kRigMurphree, 0, "Rig_Equilibrium1b");
                });
        },
        [&] {
            PolymerCall<RKProc_PENTH_MOL_LIQP>(m, h, X, Own(h.HL), first + kPolLiquidEnthalpy);
            PolymerCall<RKProc_PDENS_MOL_LIQP>(m, h, X, h.RHOL, first + kPolLiquidDensity);
            if constexpr (kWithEntropy<H>)
                PolymerCall<RKProc_PENTR_MOL_LIQP>(m, h, X, h.SL, first + kPolLiquidEntropy);
            PolymerStateCall<RKProc_PKVALUESP_MOL>(m, h, first + kPolKValues, nullptr,
                                                   [&](auto& p) {
                                                       ArrayArgument(p, Y, c);
                                                       ArrayArgument(p, h.K, c);
                                                   });
            m.when(
                vaporization,
                [&] {
                    m.call(Procedure<RKProc_PYKXP>(0, h.ComponentList(),
                                                   [&](auto& p) {
                                                       relation(p);
                                                       p.Argument(Own(h.T));
                                                       p.Argument(Own(h.P));
                                                       p.Argument(h.ZMOMC);
                                                       ArrayArgument(p, h.SFLOWC,
                                                                     h.SEGMENTS.Value());
                                                       p.Argument(h.SMOMC);
                                                       p.Argument(h.VALIDPHASES.String());
                                                       ArrayArgument(p, h.RESID, c);
                                                   }),
                           first + kPolVaporization, 0, "Rig_Equilibrium1a");
                },
                [&] {
                    m.each(c, [&](const char* i) {
                        m.eq("Rig_Equilibrium1b", Y(i),
                             h.YIN(i) + h.EFF(i) * (h.K(i) * X(i) - h.YIN(i)));
                    });
                });
        });
    if constexpr (kWithEntropy<H>)
        flash::DensityLink(m, "Rig_mole_dens_liq", h.RHOML, h.MWL, h.RHOL);
}

// The local equilibrium relation of X and Y, one call per component; the Murphree form also
// takes the entering vapour.
template <class Proc, class H>
void LocalRelation(Model& m, H& h, bool murphree, int id, const char* label) {
    flash::LocalRelation<Proc>(m, h, Own(h.X), Own(h.Y), h.EFF, h.RESID, h.YIN, murphree, id,
                               label);
}

// The local property methods: the two-phase data set fitted first, then every property from
// it; the link gives the molar density from the local mass density. With entropy the two
// entropy data sets and the phase entropies follow.
template <class H> void LocalProperties(Model& m, H& h, int first) {
    const TXValue& c = Components(h);
    auto& X = Own(h.X);
    auto& Y = Own(h.Y);
    const bool damped = !is(h.PROPDAMPING, "Off");
    flash::LocalParameters(m, h, Own(h.LF), damped ? 1 : 0,
                           first + (damped ? kLocParametersDamped : kLocParameters),
                           "Loc_flash2_par");
    m.when(
        is(Own(h.EFFTYPE), "Vaporization"),
        [&] {
            LocalRelation<RKProc_PYKXL>(m, h, false, first + kLocVaporization, "Loc_Equilibrium1a");
        },
        [&] {
            LocalRelation<RKProc_PYKX_MURPHREEL>(m, h, true, first + kLocMurphree,
                                                 "Loc_Equilibrium1b");
        });
    flash::LocalVapourEnthalpy(m, h, first + kLocVapourEnthalpy, "Loc_enth_mol_vap");
    flash::LocalVapourDensity(m, h, first + kLocVapourDensity, "Loc_dens_mol_vap");
    LocalLiquidEnthalpy(m, h, X, h.DSID, 1, Own(h.HL), first + kLocLiquidEnthalpy,
                        "Loc_enth_mol_liq");
    LocalLiquidMassDensity(m, h, h.DSID, 1, h.RHOML, first + kLocLiquidMassDensity,
                           "Loc_dens_mass_liq");
    LocalMolWeightOf(m, h, X, h.DSID, h.MWL, first + kLocMolWeightLiquid,
                     kWithEntropy<H> ? "Loc_MW_liq" : "Loc_MW_liq1");
    flash::DensityLink(m, "Loc_mole_dens_liq", h.RHOML, h.MWL, h.RHOL);
    LocalMolWeightOf(m, h, Y, h.DSID, Own(h.MWV), first + kLocMolWeightVapour, "Loc_MW_vap");
    flash::LocalKValues(m, h, first + kLocKValues,
                        kWithEntropy<H> ? "Loc_kvalues" : "Loc_kvalues1");
    if constexpr (kWithEntropy<H>) {
        StateCall<RKProc_PLIQ_ENTR_PAR>(m, h, X, h.DSID_ENTR_LIQ,
                                        first + kLocLiquidEntropyParameters, 5, 1,
                                        "Loc_entr_liq_par");
        StateCall<RKProc_PVAP_ENTR_PAR>(m, h, Y, h.DSID_ENTR_VAP,
                                        first + kLocVapourEntropyParameters, 5, 1,
                                        "Loc_entr_vap_par");
        m.call(Procedure<RKProc_PENTR_MOL_VAPL>(0,
                                                [&](auto& p) {
                                                    StateArguments(p, h, Y);
                                                    p.Argument(h.DSID_ENTR_VAP);
                                                    p.Argument(h.SV);
                                                }),
               first + kLocVapourEntropy, 0, "Loc_entr_mol_vap");
        m.call(Procedure<RKProc_PENTR_MOL_LIQL>(0,
                                                [&](auto& p) {
                                                    p.Argument(Own(h.T));
                                                    ArrayArgument(p, X, c);
                                                    p.Argument(h.DSID_ENTR_LIQ);
                                                    p.Argument(h.SL);
                                                }),
               first + kLocLiquidEntropy, 0, "Loc_entr_mol_liq");
    }
}

// The flash by the model's own equations: the balances, the closure, the phase-factor
// complementarity (through the routine under "Equation", by the smooth rows otherwise), then
// the property methods.
template <class H> void EquationFlash(Model& m, H& h, int first, flash::FlashBasis basis) {
    const TXValue& c = Components(h);
    auto& X = Own(h.X);
    auto& Y = Own(h.Y);
    auto& LF = Own(h.LF);
    auto& VF = Own(h.VF);
    flash::MixtureBalance(m, "Enth_constraint", h.H, flash::Share{VF, Own(h.HV)},
                          flash::Share{LF, Own(h.HL)});
    flash::ComponentBalances(m, c, h.Z, flash::CompositionShare{VF, Y},
                             flash::CompositionShare{LF, X});
    flash::CompositionClosure(m, "Equilibrium2", c, flash::FactorShare{h.VFACTOR, Y},
                              flash::FactorShare{h.LFACTOR, X});
    m.when(
        basis == flash::FlashBasis::kEquation,
        [&] {
            flash::PhaseFactorCall(m, LF, h.LFACTOR, h.ZFACTOR, first + kPhaseFactorLiquid,
                                   "Equilibrium3");
            flash::PhaseFactorCall(m, VF, h.VFACTOR, h.ZFACTOR, first + kPhaseFactorVapour,
                                   "Equilibrium4");
            flash::UnitPhaseFactor(m, h.ZFACTOR);
        },
        [&] {
            SmoothComplementarityRow(m, "Equilibrium3", h.LFACTOR, LF, h.FLASHSMOOTHTOL);
            SmoothComplementarityRow(m, "Equilibrium4", h.VFACTOR, VF, h.FLASHSMOOTHTOL);
        });
    RigorousOrLocal(
        m, h, [&] { RigorousProperties(m, h, first); }, [&] { LocalProperties(m, h, first); });
}

// The whole declaration. An unknown FLASHBASIS has been reported by SelectedBasis and leaves
// nothing to declare.
template <class H> void Equations(Model& m, H& h, int first) {
    const flash::FlashBasis basis = flash::SelectedBasis(h.FLASHBASIS);
    if (basis == flash::FlashBasis::kUnknown) return;
    m.fractions("Z", Components(h), h.Z);
    auto& LF = Own(h.LF);
    auto& VF = Own(h.VF);
    flash::PhaseFractions(m, VF, LF);
    flash::RequiredVF(m, h.VFR, VF, h.VFACTOR, h.LFACTOR);
    if constexpr (kWithEntropy<H>)
        flash::MixtureBalance(m, "Entr_constraint", h.S, flash::Share{VF, h.SV},
                              flash::Share{LF, h.SL});
    m.when(
        flash::ByEquations(basis), [&] { EquationFlash(m, h, first, basis); },
        [&] { ProcedureFlash(m, h, first, basis); });
}

} // namespace tolvane::flash2
