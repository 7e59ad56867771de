#pragma once
// The statements of the three-phase flash models (the plain model and its variant with external
// state), written over the members of the model `h`, each reached through `Own`, with the model's
// call identifiers `ids`. Both share the balances, the flash by the model's own equations and the
// local property method; each orders its rigorous properties and the properties after a flash
// procedure its own way from the blocks here. The four-phase polymer flash states its phase
// split and its local property method with the blocks here too, each statement a group of its
// own.
//
// Groups of the three-phase flash models: "Phase_fractions"; "Required_VF"; then one group with the
// flash that FLASHBASIS selects, by the model's own equations followed by a property method, or by
// a flash procedure followed by the properties it does not return. The two liquids are told apart
// by the key components.
#include "procedures/flash/flash_procedures.h"
#include "properties/common/key_components.h"
#include "properties/flash/common/flash_basis.h"
#include "properties/flash/common/flash_rows.h"
#include "properties/flash/common/phase_calls.h"
#include "properties/flash/free_water/flash2w_equations.h"
#include "properties/flash/three_phase/flash3_calls.h"

#include <initializer_list>

namespace tolvane::flash3 {

using flash2w::kWithEntropy;
using flash2w::kWithPolymer;

// The labels of one liquid's statements.
struct LiquidLabels {
    const char *rigEnthalpy, *rigDensity, *rigLink, *rigMolWeight, *rigKValues;
    const char *rigVaporization, *rigMurphree, *polEnthalpy, *polDensity, *polKValues;
    const char *polMurphree, *locVaporization, *locMurphree, *locEnthalpy, *locMassDensity;
    const char *locMolWeight, *locLink, *locKValues, *procDensity, *procLink, *procMolWeight;
    const char *procKValues, *polProcDensity, *polProcKValues;
};

inline constexpr LiquidLabels kLiquidLabels[2] = {
    {"Rig_enth_mol_liq1",  "Rig_dens_mol_liq1", "Rig_mole_dens_liq1", "Rig_MW_liq1",
     "Rig_kvalues1",       "Rig_Equilibrium1a", "Rig_Equilibrium1b",  "RK_Eqn35",
     "RK_Eqn36",           "RK_Eqn39",          "RK_Eqn43",           "Loc_Equilibrium1a",
     "Loc_Equilibrium1b",  "Loc_enth_mol_liq1", "Loc_dens_mass_liq1", "Loc_MW_liq1",
     "Loc_mole_dens_liq1", "Loc_kvalues1",      "Proc_dens_mol_liq1", "Proc_mole_dens_liq1",
     "Proc_MW_liq1",       "Proc_kvalues1",     "RK_Eqn83",           "RK_Eqn84"},
    {"Rig_enth_mol_liq2",  "Rig_dens_mol_liq2", "Rig_mole_dens_liq2", "Rig_MW_liq2",
     "Rig_kvalues2",       "Rig_Equilibrium2a", "Rig_Equilibrium2b",  "RK_Eqn37",
     "RK_Eqn38",           "RK_Eqn40",          "RK_Eqn44",           "Loc_Equilibrium2a",
     "Loc_Equilibrium2b",  "Loc_enth_mol_liq2", "Loc_dens_mass_liq2", "Loc_MW_liq2",
     "Loc_mole_dens_liq2", "Loc_kvalues2",      "Proc_dens_mol_liq2", "Proc_mole_dens_liq2",
     "Proc_MW_liq2",       "Proc_kvalues2",     "RK_Eqn85",           "RK_Eqn86"},
};

// The model with entropy numbers its unlabelled statements on from its entropy balance and the
// polymer entropies among them.
inline constexpr LiquidLabels kEntropyLiquidLabels[2] = {
    {"Rig_enth_mol_liq1",  "Rig_dens_mol_liq1", "Rig_mole_dens_liq1", "Rig_MW_liq1",
     "Rig_kvalues1",       "Rig_Equilibrium1a", "Rig_Equilibrium1b",  "RK_Eqn39",
     "RK_Eqn41",           "RK_Eqn45",          "RK_Eqn49",           "Loc_Equilibrium1a",
     "Loc_Equilibrium1b",  "Loc_enth_mol_liq1", "Loc_dens_mass_liq1", "Loc_MW_liq1",
     "Loc_mole_dens_liq1", "Loc_kvalues1",      "Proc_dens_mol_liq1", "Proc_mole_dens_liq1",
     "Proc_MW_liq1",       "Proc_kvalues1",     "RK_Eqn97",           "RK_Eqn98"},
    {"Rig_enth_mol_liq2",  "Rig_dens_mol_liq2", "Rig_mole_dens_liq2", "Rig_MW_liq2",
     "Rig_kvalues2",       "Rig_Equilibrium2a", "Rig_Equilibrium2b",  "RK_Eqn42",
     "RK_Eqn44",           "RK_Eqn46",          "RK_Eqn50",           "Loc_Equilibrium2a",
     "Loc_Equilibrium2b",  "Loc_enth_mol_liq2", "Loc_dens_mass_liq2", "Loc_MW_liq2",
     "Loc_mole_dens_liq2", "Loc_kvalues2",      "Proc_dens_mol_liq2", "Proc_mole_dens_liq2",
     "Proc_MW_liq2",       "Proc_kvalues2",     "RK_Eqn100",          "RK_Eqn101"},
};

// The labels of one liquid's entropy statements in the model with entropy: its entropy by each
// method and its local entropy data set.
struct EntropyLabels {
    const char *rig, *pol, *locParameters, *loc, *proc, *polProc;
};

inline constexpr EntropyLabels kEntropyLabels[2] = {
    {"Rig_entr_mol_liq1", "RK_Eqn40", "Loc_entr_liq1_par", "Loc_entr_mol_liq1",
     "Proc_entr_mol_liq1", "RK_Eqn99"},
    {"Rig_entr_mol_liq2", "RK_Eqn43", "Loc_entr_liq2_par", "Loc_entr_mol_liq2",
     "Proc_entr_mol_liq2", "RK_Eqn102"},
};

using Fractions = RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>;

// One liquid's members: its composition, fraction, enthalpy, densities, molecular weight, its
// K-values against the vapour, its efficiencies, its lock (a factor 1 + LOCK on its K-values)
// and its phase factor; its number (1 or 2) as the routines take it and its index in `ids`; with
// entropy its entropy and its local entropy data set.
struct Liquid {
    Fractions& X;
    RK_VarParam& LF;
    RK_VarParam& HL;
    RK_VarParam& RHOL;
    RK_VarParam& RHOML;
    RK_VarParam& MWL;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE>& K;
    RK_ARRAY_S<RK_POS_SMALL, RK_POS_SMALL>& EFF;
    RK_VarParam& LOCK;
    RK_VarParam& FACTOR;
    int number;
    const LiquidLabels& labels;
    RK_VarParam* SL = nullptr;
    RK_VarParam* DSID_ENTR = nullptr;
    const EntropyLabels* entropyLabels = nullptr;
    int at() const { return number - 1; }
    void WithEntropy(RK_VarParam& s, RK_VarParam& dataSet) {
        SL = &s;
        DSID_ENTR = &dataSet;
        entropyLabels = &kEntropyLabels[number - 1];
    }
};

template <class H> const LiquidLabels& LabelsOf(int liquid) {
    if constexpr (kWithEntropy<H>) return kEntropyLiquidLabels[liquid - 1];
    return kLiquidLabels[liquid - 1];
}

template <class H> Liquid Liquid1(H& h) {
    Liquid l{Own(h.X1),     Own(h.LF1),  Own(h.HL1), Own(h.RHOL1),
             Own(h.RHOML1), Own(h.MWL1), h.K1,       h.EFF1,
             h.LOCK1,       h.L1FACTOR,  1,          LabelsOf<H>(1)};
    if constexpr (kWithEntropy<H>) l.WithEntropy(h.SL1, h.DSID_ENTR_LIQ1);
    return l;
}
template <class H> Liquid Liquid2(H& h) {
    Liquid l{Own(h.X2),     Own(h.LF2),  Own(h.HL2), Own(h.RHOL2),
             Own(h.RHOML2), Own(h.MWL2), h.K2,       h.EFF2,
             h.LOCK2,       h.L2FACTOR,  2,          LabelsOf<H>(2)};
    if constexpr (kWithEntropy<H>) l.WithEntropy(h.SL2, h.DSID_ENTR_LIQ2);
    return l;
}

// Each liquid in turn.
template <class H, class F> void EachLiquid(H& h, F&& body) {
    body(Liquid1(h));
    body(Liquid2(h));
}

// The balances of the phase fractions and the wide vapour fraction (the liquids' factors through
// their product: it leaves 1 only when both liquids vanish), with entropy the entropy balance.
template <class H> void PhaseBalances(Model& m, H& h) {
    flash::PhaseFractions(m, Own(h.VF), Own(h.LF1), Own(h.LF2));
    flash::RequiredVF(m, h.VFR, Own(h.VF), h.VFACTOR, 1000 * (h.L1FACTOR * h.L2FACTOR));
    if constexpr (kWithEntropy<H>)
        flash::MixtureBalance(m, "Entr_constraint", h.S, flash::Share{Own(h.VF), h.SV},
                              flash::Share{Own(h.LF1), h.SL1}, flash::Share{Own(h.LF2), h.SL2});
}

// The flash by the model's own equations, ahead of its property method: the enthalpy and
// component balances, the closure of each liquid's composition against the vapour's, and the
// complementarity of each phase and its factor (through the routine under "Equation", by the
// smooth rows otherwise).
template <class H> void EquationFlash(Model& m, H& h, const Calls& ids, flash::FlashBasis basis) {
    const TXValue& c = Components(h);
    auto& Y = Own(h.Y);
    const Liquid l1 = Liquid1(h), l2 = Liquid2(h);
    flash2w::EnthalpyBalance(m, h);
    flash::ComponentBalances(m, c, h.Z, flash::CompositionShare{Own(h.VF), Y},
                             flash::CompositionShare{l1.LF, l1.X},
                             flash::CompositionShare{l2.LF, l2.X});
    for (const Liquid* l : {&l1, &l2})
        flash::CompositionClosure(m, l->number == 1 ? "Equilibrium3" : "Equilibrium4", c,
                                  flash::FactorShare{h.VFACTOR, Y},
                                  flash::FactorShare{l->FACTOR, l->X});
    m.when(
        basis == flash::FlashBasis::kEquation,
        [&] { flash2w::PhaseFactorCalls(m, h, ids.phaseFactors); },
        [&] {
            SmoothComplementarityRow(m, "Equilibrium5", l1.FACTOR, l1.LF, h.FLASHSMOOTHTOL);
            SmoothComplementarityRow(m, "Equilibrium6", l2.FACTOR, l2.LF, h.FLASHSMOOTHTOL);
            SmoothComplementarityRow(m, "Equilibrium7", h.VFACTOR, Own(h.VF), h.FLASHSMOOTHTOL);
        });
}

// The liquids' parameter update, with the routine's damping switch by PROPDAMPING: the data set
// and both locks from the state, the phase properties and the key components.
template <class H> void Parameters(Model& m, H& h, const int (&ids)[2]) {
    const TXValue& c = Components(h);
    auto update = [&](int damping) {
        m.call(Procedure<RKProc_PFLASH3KC_PAR>(
                   25, h.ComponentList(),
                   [&](auto& p) {
                       StateArguments(p, h, Own(h.X1));
                       ArrayArgument(p, Own(h.X2), c);
                       ArrayArgument(p, Own(h.Y), c);
                       p.Argument(Own(h.LF1));
                       p.Argument(Own(h.LF2));
                       ArrayArgument(p, h.K1, c);
                       ArrayArgument(p, h.K2, c);
                       for (RK_VarParam* v : std::initializer_list<RK_VarParam*>{
                                &Own(h.HL1), &Own(h.HL2), &Own(h.HV), &Own(h.RHOML1),
                                &Own(h.RHOML2), &Own(h.RHOL1), &Own(h.RHOL2), &Own(h.RHOV),
                                &Own(h.MWL1), &Own(h.MWL2), &Own(h.MWV)})
                           p.Argument(*v);
                       p.Argument(damping);
                       KeyComponentArguments(p, h);
                       p.Argument(h.DSID);
                       p.Argument(h.LOCK1);
                       p.Argument(h.LOCK2);
                   }),
               ids[damping], 1, "Loc_flash3_par");
    };
    m.when(
        is(h.PROPDAMPING, "Off"), [&] { update(0); }, [&] { update(1); });
}

// The rigorous method's locks: updated with the liquids' stability check (LLSTABILITYCHECK "On",
// not for polymers), else held at 0.
template <class H> void StabilityOrLocks(Model& m, H& h, const Calls& ids) {
    bool check = is(h.LLSTABILITYCHECK, "On");
    if constexpr (kWithPolymer<H>) check = check && is(h.POLYMERPROP, "No");
    m.when(
        check, [&] { Parameters(m, h, ids.rigParameters); },
        [&] {
            m.eq0(ids.lockLabels[0], h.LOCK1);
            m.eq0(ids.lockLabels[1], h.LOCK2);
        });
}

// A liquid's rigorous equilibrium with the vapour through the routine, by a vaporization
// efficiency or in Murphree form against the entering vapour.
template <class Proc, class H>
void RigorousRelation(Model& m, H& h, const Liquid& l, bool murphree, int id, const char* label) {
    const TXValue& c = Components(h);
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               ArrayArgument(p, Own(h.Y), c);
                               ArrayArgument(p, l.X, c);
                               ArrayArgument(p, l.EFF, c);
                               p.Argument(l.LOCK);
                               if (murphree) ArrayArgument(p, h.YIN, c);
                               p.Argument(Own(h.T));
                               p.Argument(Own(h.P));
                               p.Argument(h.VALIDPHASES);
                               ArrayArgument(p, h.RESID, c);
                           }),
           id, 0, label);
}

// Both liquids' rigorous equilibrium of EFFTYPE.
template <class H> void RigorousEquilibrium(Model& m, H& h, const Calls& ids) {
    m.when(
        is(Own(h.EFFTYPE), "Vaporization"),
        [&] {
            EachLiquid(h, [&](const Liquid& l) {
                RigorousRelation<RKProc_PYKX>(m, h, l, false, ids.rigVaporization[l.at()],
                                              l.labels.rigVaporization);
            });
        },
        [&] {
            EachLiquid(h, [&](const Liquid& l) {
                RigorousRelation<RKProc_PYKX_MURPHREE>(m, h, l, true, ids.rigMurphree[l.at()],
                                                       l.labels.rigMurphree);
            });
        });
}

// A liquid's rigorous density, and its K-values against the vapour.
template <class H> void LiquidDensity(Model& m, H& h, const Liquid& l, int id, const char* label) {
    StateCall<RKProc_PDENS_MOL_LIQ>(m, h, l.X, l.RHOL, id, 0, 0, label);
}
template <class H> void LiquidKValues(Model& m, H& h, const Liquid& l, int id, const char* label) {
    flash::KValues(m, h, l.X, Own(h.Y), l.K, id, label);
}

// A liquid's rigorous enthalpy, with entropy its entropy, and its density.
template <class H> void RigorousLiquid(Model& m, H& h, const Liquid& l, const Calls& ids) {
    StateCall<RKProc_PENTH_MOL_LIQ>(m, h, l.X, l.HL, ids.rigLiquidEnthalpy[l.at()], 0, 0,
                                    l.labels.rigEnthalpy);
    if constexpr (kWithEntropy<H>)
        StateCall<RKProc_PENTR_MOL_LIQ>(m, h, l.X, *l.SL, ids.rigLiquidEntropy[l.at()], 0, 0,
                                        l.entropyLabels->rig);
    LiquidDensity(m, h, l, ids.rigLiquidDensity[l.at()], l.labels.rigDensity);
}

// The vapour's rigorous density.
template <class H> void VapourDensity(Model& m, H& h, int id, const char* label) {
    StateCall<RKProc_PDENS_MOL_VAP>(m, h, Own(h.Y), Own(h.RHOV), id, 0, 0, label);
}

// The vapour's rigorous enthalpy, with entropy its entropy, and its density.
template <class H> void RigorousVapour(Model& m, H& h, const Calls& ids) {
    StateCall<RKProc_PENTH_MOL_VAP>(m, h, Own(h.Y), Own(h.HV), ids.rigVapourEnthalpy, 0, 0,
                                    "Rig_enth_mol_vap");
    if constexpr (kWithEntropy<H>)
        StateCall<RKProc_PENTR_MOL_VAP>(m, h, Own(h.Y), h.SV, ids.rigVapourEntropy, 0, 0,
                                        "Rig_entr_mol_vap");
    VapourDensity(m, h, ids.rigVapourDensity, "Rig_dens_mol_vap");
}

// The molecular weights of liquid 1, liquid 2 (each by its identifier `liquidId(l)` and its label
// `liquidLabel(l)`) and the vapour, in the basis's mode (PhaseMolWeightMode).
template <class H, class I, class L>
void MolWeights(Model& m, H& h, I&& liquidId, L&& liquidLabel, int vapourId,
                const char* vapourLabel) {
    const int mode = flash::PhaseMolWeightMode(h);
    EachLiquid(h, [&](const Liquid& l) {
        MolWeightOf(m, h, l.X, l.MWL, liquidId(l), liquidLabel(l), mode);
    });
    MolWeightOf(m, h, Own(h.Y), Own(h.MWV), vapourId, vapourLabel, mode);
}

// The polymer K-values of a liquid against the vapour.
template <class H> void PolymerKValues(Model& m, H& h, const Liquid& l, int id, const char* label) {
    m.call(Procedure<RKProc_PKVALUESP_MOL>(0, h.ComponentList(),
                                           [&](auto& p) {
                                               PolymerArguments(p, h, l.X);
                                               ArrayArgument(p, Own(h.Y), Components(h));
                                               ArrayArgument(p, l.K, Components(h));
                                           }),
           id, 0, label);
}

// The polymer properties of the rigorous method: each liquid's enthalpy (with entropy its
// entropy) and density, the
// K-values, then the equilibrium of EFFTYPE (through the routine, or in Murphree form by the
// model's own rows, all of liquid 1's before liquid 2's).
template <class H> void PolymerProperties(Model& m, H& h, const Calls& ids) {
    const TXValue& c = Components(h);
    EachLiquid(h, [&](const Liquid& l) {
        PolymerCall<RKProc_PENTH_MOL_LIQP>(m, h, l.X, l.HL, ids.polLiquidEnthalpy[l.at()],
                                           l.labels.polEnthalpy);
        if constexpr (kWithEntropy<H>)
            PolymerCall<RKProc_PENTR_MOL_LIQP>(m, h, l.X, *l.SL, ids.polLiquidEntropy[l.at()],
                                               l.entropyLabels->pol);
        PolymerCall<RKProc_PDENS_MOL_LIQP>(m, h, l.X, l.RHOL, ids.polLiquidDensity[l.at()],
                                           l.labels.polDensity);
    });
    EachLiquid(h, [&](const Liquid& l) {
        PolymerKValues(m, h, l, ids.polKValues[l.at()], l.labels.polKValues);
    });
    m.when(
        is(Own(h.EFFTYPE), "Vaporization"),
        [&] {
            EachLiquid(h, [&](const Liquid& l) {
                m.call(Procedure<RKProc_PYKXP>(0, h.ComponentList(),
                                               [&](auto& p) {
                                                   ArrayArgument(p, Own(h.Y), c);
                                                   ArrayArgument(p, l.X, c);
                                                   ArrayArgument(p, l.EFF, c);
                                                   p.Argument(l.LOCK);
                                                   p.Argument(Own(h.T));
                                                   p.Argument(Own(h.P));
                                                   p.Argument(h.ZMOMC);
                                                   ArrayArgument(p, h.SFLOWC, h.SEGMENTS.Value());
                                                   p.Argument(h.SMOMC);
                                                   p.Argument(h.VALIDPHASES);
                                                   ArrayArgument(p, h.RESID, c);
                                               }),
                       ids.polVaporization[l.at()], 0, l.labels.rigVaporization);
            });
        },
        [&] {
            EachLiquid(h, [&](const Liquid& l) {
                m.each(c, [&](const char* i) {
                    m.eq(l.labels.polMurphree, Own(h.Y)(i),
                         h.YIN(i) + l.EFF(i) * ((1 + l.LOCK) * l.K(i) * l.X(i) - h.YIN(i)));
                });
            });
        });
}

// The rigorous property method in the plain model's order: the locks, the vapour's enthalpy and
// density, the density links, the molecular weights, then the liquids' enthalpies, densities,
// K-values and equilibrium by the plain or the polymer procedures.
template <class H> void RigorousProperties(Model& m, H& h, const Calls& ids) {
    StabilityOrLocks(m, h, ids);
    RigorousVapour(m, h, ids);
    EachLiquid(h, [&](const Liquid& l) {
        flash::DensityLink(m, l.labels.rigLink, l.RHOML, l.MWL, l.RHOL);
    });
    MolWeights(
        m, h, [&](const Liquid& l) { return ids.rigMolWeightLiquid[l.at()]; },
        [](const Liquid& l) { return l.labels.rigMolWeight; }, ids.rigMolWeightVapour,
        "Rig_MW_vap");
    RigorousOrPolymer(
        m, h,
        [&] {
            EachLiquid(h, [&](const Liquid& l) { RigorousLiquid(m, h, l, ids); });
            EachLiquid(h, [&](const Liquid& l) {
                LiquidKValues(m, h, l, ids.rigKValues[l.at()], l.labels.rigKValues);
            });
            RigorousEquilibrium(m, h, ids);
        },
        [&] { PolymerProperties(m, h, ids); });
}

// A liquid's local equilibrium with the vapour for the component i, from the data set.
template <class Proc, class H>
void LocalRelation(Model& m, H& h, const Liquid& l, const char* i, bool murphree, int id,
                   const char* label) {
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               p.Argument(Own(h.Y)(i));
                               p.Argument(l.X(i));
                               p.Argument(l.EFF(i));
                               p.Argument(l.LOCK);
                               if (murphree) p.Argument(h.YIN(i));
                               p.Argument(Own(h.T));
                               p.Argument(Own(h.P));
                               p.Argument(i);
                               p.Argument(h.DSID);
                               p.Argument(l.number);
                               p.Argument(h.RESID(i));
                           }),
           id, 0, label);
}

// The local entropy data sets of the model with entropy, fitted at the state: the liquids', then
// the vapour's.
template <class H> void LocalEntropyParameters(Model& m, H& h, const Calls& ids) {
    EachLiquid(h, [&](const Liquid& l) {
        StateCall<RKProc_PLIQ_ENTR_PAR>(m, h, l.X, *l.DSID_ENTR,
                                        ids.locLiquidEntropyParameters[l.at()], 5, 1,
                                        l.entropyLabels->locParameters);
    });
    StateCall<RKProc_PVAP_ENTR_PAR>(m, h, Own(h.Y), h.DSID_ENTR_VAP, ids.locVapourEntropyParameters,
                                    5, 1, "Loc_entr_vap_par");
}

// The vapour's local entropy from its entropy data set.
template <class H> void LocalVapourEntropy(Model& m, H& h, const Calls& ids) {
    m.call(Procedure<RKProc_PENTR_MOL_VAPL>(0,
                                            [&](auto& p) {
                                                StateArguments(p, h, Own(h.Y));
                                                p.Argument(h.DSID_ENTR_VAP);
                                                p.Argument(h.SV);
                                            }),
           ids.locVapourEntropy, 0, "Loc_entr_mol_vap");
}

// A liquid's local entropy from its entropy data set.
template <class H> void LocalLiquidEntropy(Model& m, H& h, const Liquid& l, const Calls& ids) {
    m.call(Procedure<RKProc_PENTR_MOL_LIQL>(0,
                                            [&](auto& p) {
                                                p.Argument(Own(h.T));
                                                ArrayArgument(p, l.X, Components(h));
                                                p.Argument(*l.DSID_ENTR);
                                                p.Argument(*l.SL);
                                            }),
           ids.locLiquidEntropy[l.at()], 0, l.entropyLabels->loc);
}

// Both liquids' local equilibrium with the vapour by a vaporization efficiency, per component of
// `components` (liquid 1's call, then liquid 2's).
template <class H>
void LocalVaporization(Model& m, H& h, const TXValue& components, const Calls& ids) {
    m.each(components, [&](const char* i) {
        EachLiquid(h, [&](const Liquid& l) {
            LocalRelation<RKProc_PYKXL>(m, h, l, i, false, ids.locVaporization[l.at()],
                                        l.labels.locVaporization);
        });
    });
}

// The vapour's local enthalpy (with entropy its entropy) and density.
template <class H> void LocalVapour(Model& m, H& h, const Calls& ids) {
    flash::LocalVapourEnthalpy(m, h, ids.locVapourEnthalpy, "Loc_enth_mol_vap");
    if constexpr (kWithEntropy<H>) LocalVapourEntropy(m, h, ids);
    flash::LocalVapourDensity(m, h, ids.locVapourDensity, "Loc_dens_mol_vap");
}

// A liquid's local enthalpy (with entropy its entropy), mass density and molecular weight.
template <class H> void LocalLiquid(Model& m, H& h, const Liquid& l, const Calls& ids) {
    LocalLiquidEnthalpy(m, h, l.X, h.DSID, l.number, l.HL, ids.locLiquidEnthalpy[l.at()],
                        l.labels.locEnthalpy);
    if constexpr (kWithEntropy<H>) LocalLiquidEntropy(m, h, l, ids);
    LocalLiquidMassDensity(m, h, h.DSID, l.number, l.RHOML, ids.locLiquidMassDensity[l.at()],
                           l.labels.locMassDensity);
    LocalMolWeightOf(m, h, l.X, h.DSID, l.MWL, ids.locMolWeightLiquid[l.at()],
                     l.labels.locMolWeight);
}

// The vapour's local molecular weight, then each liquid's local K-values.
template <class H> void LocalMolWeightAndKValues(Model& m, H& h, const Calls& ids) {
    LocalMolWeightOf(m, h, Own(h.Y), h.DSID, Own(h.MWV), ids.locMolWeightVapour, "Loc_MW_vap");
    EachLiquid(h, [&](const Liquid& l) {
        flash::LocalKValues(m, h, l.K, ids.locKValues[l.at()], l.labels.locKValues, l.number);
    });
}

// The local property method: the data set fitted, the equilibrium of EFFTYPE per component
// (liquid 1's, then liquid 2's), with entropy the entropy data sets, the vapour's properties,
// each liquid's properties and molar density, the vapour's molecular weight and the K-values.
template <class H> void LocalProperties(Model& m, H& h, const Calls& ids) {
    Parameters(m, h, ids.locParameters);
    m.when(
        is(Own(h.EFFTYPE), "Vaporization"), [&] { LocalVaporization(m, h, Components(h), ids); },
        [&] {
            m.each(Components(h), [&](const char* i) {
                EachLiquid(h, [&](const Liquid& l) {
                    LocalRelation<RKProc_PYKX_MURPHREEL>(m, h, l, i, true, ids.locMurphree[l.at()],
                                                         l.labels.locMurphree);
                });
            });
        });
    if constexpr (kWithEntropy<H>) LocalEntropyParameters(m, h, ids);
    LocalVapour(m, h, ids);
    EachLiquid(h, [&](const Liquid& l) {
        LocalLiquid(m, h, l, ids);
        flash::DensityLink(m, l.labels.locLink, l.RHOML, l.MWL, l.RHOL);
    });
    LocalMolWeightAndKValues(m, h, ids);
}

// A flash procedure of the basis, plain (with the key components after RIGOR) or polymer:
// `given` declares the two given state variables, `results` the outputs.
template <class Proc, bool kPolymer, class H, class Given, class Results>
void FlashProcedure(Model& m, H& h, int id, const char* label, Given& given, Results& results) {
    auto keyedResults = [&](auto& p) {
        if constexpr (!kPolymer) KeyComponentArguments(p, h);
        results(p);
    };
    flash2w::FlashProcedure<Proc, kPolymer>(m, h, id, label, given, keyedResults);
}

// One basis's flash, after the enthalpy balance unless H is given (`balance`), by the plain or,
// where the model has the option, the polymer procedure.
template <class Plain, class Polymer, class H, class Given, class Results>
void BasisFlash(Model& m, H& h, bool selected, bool balance, int id, const char* label,
                int polymerId, const char* polymerLabel, Given&& given, Results&& results) {
    m.when(selected, [&] {
        if (balance) flash2w::EnthalpyBalance(m, h);
        if constexpr (kWithPolymer<H>)
            RigorousOrPolymer(
                m, h, [&] { FlashProcedure<Plain, false>(m, h, id, label, given, results); },
                [&] {
                    FlashProcedure<Polymer, true>(m, h, polymerId, polymerLabel, given, results);
                });
        else
            FlashProcedure<Plain, false>(m, h, id, label, given, results);
    });
}

// The flash call of the procedure basis; a basis that names none has been reported and makes no
// call.
template <class H> void FlashCalls(Model& m, H& h, const Calls& ids, flash::FlashBasis selected) {
    using flash::FlashBasis;
    const FlashBasis basis = flash::ThreePhaseCalledFlash(h, selected);
    auto given = [&](RK_VarParam& a, RK_VarParam& b) {
        return [&a, &b](auto& p) {
            p.Argument(a);
            p.Argument(b);
        };
    };
    // The outputs: `first` and `second` ahead of the phase compositions; the flash at T and P
    // gives VF after them.
    auto results = [&](RK_VarParam* first, RK_VarParam* second, bool vapourAfter) {
        return [&, first, second, vapourAfter](auto& p) {
            if (first) p.Argument(*first);
            if (second) p.Argument(*second);
            for (Fractions* x : {&Own(h.Y), &Own(h.X1), &Own(h.X2)})
                ArrayArgument(p, *x, Components(h));
            if (vapourAfter) p.Argument(Own(h.VF));
            for (RK_VarParam* v : std::initializer_list<RK_VarParam*>{&Own(h.LF2), &Own(h.HV),
                                                                      &Own(h.HL1), &Own(h.HL2)})
                p.Argument(*v);
        };
    };
    BasisFlash<RKProc_PFLASH3PHKC, RKProc_PFLASH3PHP>(
        m, h, basis == FlashBasis::kProcedurePH, false, ids.flashPH, ids.flashPHLabel,
        ids.flashPHPolymer, "Proc_flashPHPol", given(Own(h.P), h.H),
        results(&Own(h.T), &Own(h.VF), false));
    BasisFlash<RKProc_PFLASH3PVKC, RKProc_PFLASH3PVP>(
        m, h, basis == FlashBasis::kProcedurePV, true, ids.flashPV, ids.flashPVLabel,
        ids.flashPVPolymer, "Proc_flashPVPol", given(Own(h.P), Own(h.VF)),
        results(&Own(h.T), nullptr, false));
    BasisFlash<RKProc_PFLASH3TVKC, RKProc_PFLASH3TVP>(
        m, h, basis == FlashBasis::kProcedureTV, true, ids.flashTV, ids.flashTVLabel,
        ids.flashTVPolymer, "Proc_flashTVPol", given(Own(h.T), Own(h.VF)),
        results(&Own(h.P), nullptr, false));
    BasisFlash<RKProc_PFLASH3KC, RKProc_PFLASH3P_MOL>(
        m, h, basis == FlashBasis::kProcedure, true, ids.flashTP, ids.flashTPLabel,
        ids.flashTPPolymer, "Proc_flashPol", given(Own(h.T), Own(h.P)),
        results(nullptr, nullptr, true));
}

// The phase factors of the procedure bases: as shortfalls, the second liquid's against the vapour
// by its K-values, like the first's, and the vapour's against the liquids present (the smaller
// sum of the two: a liquid's composition normalised where it is absent sums the larger).
template <class H>
void ProcedurePhaseFactors(Model& m, H& h, const Calls& ids, flash::FlashBasis basis) {
    const TXValue& c = Components(h);
    auto& Y = Own(h.Y);
    flash2w::ProcedurePhaseFactors(
        m, h, ids.procPhaseFactors, basis,
        [&] { return sum(c, [&](const char* i) { return Y(i) / h.K2(i); }); },
        [&] {
            return fmin2(sum(c, [&](const char* i) { return h.K1(i) * Own(h.X1)(i); }),
                         sum(c, [&](const char* i) { return h.K2(i) * Own(h.X2)(i); }));
        },
        [&] { return Own(h.LF1) + Own(h.LF2); });
}

// The molecular weights after a flash procedure.
template <class H> void ProcedureMolWeights(Model& m, H& h, const Calls& ids) {
    MolWeights(
        m, h, [&](const Liquid& l) { return ids.procMolWeightLiquid[l.at()]; },
        [](const Liquid& l) { return l.labels.procMolWeight; }, ids.procMolWeightVapour,
        "Proc_MW_vap");
}

// The flash by a procedure in the plain model's order: the phase factors, the flash call, each
// liquid's density, K-values and (with entropy) entropy by the plain or the polymer procedures,
// then the vapour's density, the density links, with entropy the vapour's entropy, and the
// molecular weights.
template <class H> void ProcedureFlash(Model& m, H& h, const Calls& ids, flash::FlashBasis basis) {
    ProcedurePhaseFactors(m, h, ids, basis);
    FlashCalls(m, h, ids, basis);
    RigorousOrPolymer(
        m, h,
        [&] {
            EachLiquid(h, [&](const Liquid& l) {
                LiquidDensity(m, h, l, ids.procLiquidDensity[l.at()], l.labels.procDensity);
                LiquidKValues(m, h, l, ids.procKValues[l.at()], l.labels.procKValues);
                if constexpr (kWithEntropy<H>)
                    StateCall<RKProc_PENTR_MOL_LIQ>(m, h, l.X, *l.SL, ids.procLiquidEntropy[l.at()],
                                                    0, 0, l.entropyLabels->proc);
            });
        },
        [&] {
            EachLiquid(h, [&](const Liquid& l) {
                PolymerCall<RKProc_PDENS_MOL_LIQP>(
                    m, h, l.X, l.RHOL, ids.polProcLiquidDensity[l.at()], l.labels.polProcDensity);
                PolymerKValues(m, h, l, ids.polProcKValues[l.at()], l.labels.polProcKValues);
                if constexpr (kWithEntropy<H>)
                    PolymerCall<RKProc_PENTR_MOL_LIQP>(m, h, l.X, *l.SL,
                                                       ids.polProcLiquidEntropy[l.at()],
                                                       l.entropyLabels->polProc);
            });
        });
    VapourDensity(m, h, ids.procVapourDensity, "Proc_dens_mol_vap");
    EachLiquid(h, [&](const Liquid& l) {
        flash::DensityLink(m, l.labels.procLink, l.RHOML, l.MWL, l.RHOL);
    });
    if constexpr (kWithEntropy<H>)
        StateCall<RKProc_PENTR_MOL_VAP>(m, h, Own(h.Y), h.SV, ids.procVapourEntropy, 0, 0,
                                        "Proc_entr_mol_vap");
    ProcedureMolWeights(m, h, ids);
}

// The whole declaration, with the model's rigorous property method `rigorous()` and its flash by
// a procedure `procedure(basis)`. A basis that names none and a key component outside the
// component list have been reported and leave nothing to declare. All statements after the
// balances are one group.
template <class H, class R, class P>
void Declare(Model& m, H& h, const Calls& ids, R&& rigorous, P&& procedure) {
    const flash::FlashBasis basis = flash::SelectedBasis(h.FLASHBASIS);
    if (basis == flash::FlashBasis::kUnknown || !KeyComponentsInList(h)) return;
    PhaseBalances(m, h);
    m.group([&] {
        m.when(
            flash::ByEquations(basis),
            [&] {
                EquationFlash(m, h, ids, basis);
                RigorousOrLocal(m, h, rigorous, [&] { LocalProperties(m, h, ids); });
            },
            [&] { procedure(basis); });
    });
}

// The declaration of the plain model and the model with entropy.
template <class H> void Equations(Model& m, H& h, const Calls& ids) {
    m.fractions("Z", Components(h), h.Z);
    Declare(
        m, h, ids, [&] { RigorousProperties(m, h, ids); },
        [&](flash::FlashBasis basis) { ProcedureFlash(m, h, ids, basis); });
}

} // namespace tolvane::flash3
