#pragma once
// The equations of both electrolyte flash models, written once over the model `h` and the
// chemistry it names, in five groups: the feed balances (MATERIALBALANCE), the energy balance
// (ENERGYBALANCE), the true fraction held at 1, the split of the true mixture into vapour, liquid
// and the salt phases (VALIDPHASES), and the rest: the properties of the vapour alone, or those
// of the liquid+salt mixture, the liquid, the vapour and each salt phase with the phases'
// existence conditions, the vapour-liquid split and equilibrium, no salt in the liquid, and the
// reactions (TCRXNS) that turn the feed into the true species.
//
// Every loop over reactions runs over the model's own sets (reaction_sets.h), subsets of the
// chemistry's sets that size the arrays; a component's reactions are those of the model that it
// takes part in.
#include "procedures/caloric/caloric_procedures.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/external_members.h"
#include "properties/common/liquid_phase_calls.h"
#include "properties/common/property_method.h"
#include "properties/common/smooth_complementarity.h"
#include "properties/electrolyte/eflash_members.h"
#include "properties/electrolyte/reaction_sets.h"
#include "properties/flash/common/flash_rows.h"

#include <array>

namespace tolvane::eflash {

enum Call : int {
    kVapourEnthalpy,
    kVapourEntropy,
    kVapourDensity,
    kVapourMolWeight,
    kLiquidSaltMolWeight,
    kLiquidEnthalpy,
    kLiquidEntropy,
    kLiquidDensity,
    kLiquidMolWeight,
    kPhaseVapourEnthalpy,
    kPhaseVapourEntropy,
    kPhaseVapourDensity,
    kPhaseVapourMolWeight,
    kSaltPhaseFactor,
    kSaltEnthalpy,
    kSaltEntropy,
    kSaltDensity,
    kSaltStandardDensity,
    kSaltMolWeight,
    kLiquidPhaseFactor,
    kVapourPhaseFactor,
    kVaporization,
    kMurphree,
    kEquilibrium,
    kSaltEquilibrium,
    kCalls
};

// A model's call identifiers, by call; the variant with external state makes no vapour-entropy
// call when all is vapour.
struct Variant {
    std::array<int, kCalls> id;
    bool vapourOnlyEntropy;
};

// The rows of one salt phase's composition, as a vector over the components.
template <class H> auto SaltRow(H& h, int s) {
    return [&h, s ](const char* c) -> auto& {
        return h.W(s, c);
    };
}

// The vapour-liquid relation: Y, X, EFF, the constant 0.0, then `more`, then T, P, VALIDPHASES
// and RESID.
template <class Proc, class H, class More>
void Relation(Model& m, H& h, int id, const char* label, More&& more) {
    const TXValue& c = Components(h);
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               ArrayArgument(p, Own(h.Y), c);
                               ArrayArgument(p, h.X, c);
                               ArrayArgument(p, h.EFF, c);
                               p.Argument(0.0);
                               more(p);
                               p.Argument(Own(h.T));
                               p.Argument(Own(h.P));
                               p.Argument(h.VALIDPHASES.String());
                               ArrayArgument(p, h.RESID, c);
                           }),
           id, 0, label);
}

// The equilibrium residual of reaction r: T, P, X, the chemistry's component types, the
// reaction's coefficients, then `more`, into EQRESID(r).
template <class Proc, class H, class More>
void ReactionResidual(Model& m, H& h, RK_CHEMISTRY& chem, int r, int id, const char* label,
                      More&& more) {
    const TXValue& c = Components(h);
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               StateArguments(p, h, h.X);
                               auto coefficients = [&](const char* i) -> auto& {
                                   return chem.STOIC(r, i);
                               };
                               ArrayArgument(p, chem.CTYPE, Components(chem));
                               ArrayArgument(p, coefficients, c);
                               more(p);
                               p.Argument(h.EQRESID(r));
                           }),
           id, 0, label);
}

// The true mixture as the phases' shares: its fraction, enthalpy (and entropy) and each
// component, with or without the vapour.
template <class H>
void TrueSplit(Model& m, H& h, RK_CHEMISTRY& chem, const Loops& l, bool vapour, bool entropy) {
    const TXValue& c = Components(h);
    auto& TF = h.TF;
    auto& VF = Own(h.VF);
    const TXValue& salts = l.salts;
    auto phases = [&](Expr liquid, Expr vap) { return vapour ? vap + liquid : liquid; };
    m.eq("True_mole", TF,
         phases(ToExpr(h.LF), ToExpr(VF)) + sum(
                                                salts, [&](int s) -> auto& { return h.SF(s); }));
    m.eq("True_enth", TF * h.HT, phases(h.LF * h.HL, VF * Own(h.HV)) + sum(salts, [&](int s) {
                                     return h.SF(s) * h.HS(s);
                                 }));
    m.when(entropy, [&] {
        m.eq("True_entr", TF * h.ST,
             phases(h.LF * h.SL, VF * h.SV) + sum(salts, [&](int s) { return h.SF(s) * h.SS(s); }));
    });
    m.each(c, [&](const char* i) {
        auto shares = [&] { return phases(h.LF * h.X(i), VF * Own(h.Y)(i)); };
        const bool salt = is(chem.CTYPE(i), "Salt") && salts.Contains(chem.CSALT(i).Integer());
        m.when(
            salt,
            [&] { m.eq("True_comp_salt", TF * h.ZT(i), shares() + h.SF(chem.CSALT(i).Integer())); },
            [&] { m.eq("True_comp", TF * h.ZT(i), shares()); });
    });
}

// The vapour's enthalpy, entropy (when `entropy`), density and molecular weight.
template <class H>
void VapourProperties(Model& m, H& h, const Variant& v, int first, bool entropy, bool withEntropy,
                      const char* molWeightLabel) {
    auto& Y = Own(h.Y);
    StateCall<RKProc_PENTH_MOL_VAP>(m, h, Y, Own(h.HV), v.id[first], 0, 0, "Rig_enth_mol_vap");
    if (withEntropy)
        m.when(entropy, [&] {
            StateCall<RKProc_PENTR_MOL_VAP>(m, h, Y, h.SV, v.id[first + 1], 0, 0,
                                            "Rig_entr_mol_vap");
        });
    StateCall<RKProc_PDENS_MOL_VAP>(m, h, Y, Own(h.RHOV), v.id[first + 2], 0, 0,
                                    "Rig_dens_mol_vap");
    MolWeightOf(m, h, Y, Own(h.MWV), v.id[first + 3], molWeightLabel);
}

// Each salt phase: its existence condition, its composition (its pure salt), its properties.
template <class H>
void SaltPhases(Model& m, H& h, RK_CHEMISTRY& chem, const Loops& l, const Variant& v,
                bool entropy) {
    const TXValue& c = Components(h);
    const TXValue& salts = l.salts;
    m.when(
        is(h.FLASHBASIS, "Equation"),
        [&] {
            m.res(-1.0 + h.ZFACTOR);
            m.each(salts, [&](int s) {
                flash::PhaseFactorCall(m, h.SF(s), h.SFACTOR(s), h.ZFACTOR, v.id[kSaltPhaseFactor],
                                       nullptr);
            });
        },
        [&] {
            // The salt slack's smooth complementarity, its tolerance squared, with the square
            // root of the model's smooth rows.
            m.rule(EOp_Sqrt, SqrtFlatAtZero);
            m.each(salts, [&](int s) {
                m.res("Salt_Factor",
                      h.SFACTOR(s) - 0.5 * ((h.SFACTOR(s) - h.SF(s)) +
                                            sqrt(sqr(h.SFACTOR(s) - h.SF(s)) + sqr(chem.STOL))));
            });
        });
    m.each(salts, [&](int s) {
        m.each(c, [&](const char* i) {
            m.when(
                is(chem.CTYPE(i), "Salt") && chem.CSALT(i).Integer() == s,
                [&] { m.res("Salt_comp_one", -1.0 + h.W(s, i)); },
                [&] { m.eq0("Salt_comp_zero", h.W(s, i)); });
        });
    });
    m.each(salts, [&](int s) {
        auto w = SaltRow(h, s);
        StateCall<RKProc_PENTH_MOL_SOL>(m, h, w, h.HS(s), v.id[kSaltEnthalpy], 0, 0,
                                        "Rig_enth_mol_salt");
        m.when(entropy, [&] {
            StateCall<RKProc_PENTR_MOL_SOL>(m, h, w, h.SS(s), v.id[kSaltEntropy], 0, 0,
                                            "Rig_entr_mol_salt");
        });
        m.when(
            is(h.APPROXSOLIDDEN, "No"),
            [&] {
                StateCall<RKProc_PDENS_MOL_SOL>(m, h, w, h.RHOS(s), v.id[kSaltDensity], 0, 0,
                                                "Rig_dens_mol_salt");
            },
            [&] {
                m.call(Procedure<RKProc_PDENS_MOL_SOL_TC>(0, h.ComponentList(),
                                                          [&](auto& p) {
                                                              p.Argument(h.T_25);
                                                              p.Argument(h.P_1);
                                                              ArrayArgument(p, w, c);
                                                              p.Argument(h.RHOS(s));
                                                          }),
                       v.id[kSaltStandardDensity], 0, "Rig_dens_mol_salt");
            });
        m.eq("Rig_dens_mas_salt", h.RHOMS(s), h.RHOS(s) * h.MWS(s));
        MolWeightOf(m, h, w, h.MWS(s), v.id[kSaltMolWeight], "Rig_MW_sol");
    });
}

// The vapour-liquid split of the salt-free part and its equilibrium.
template <class H> void VapourLiquidSplit(Model& m, H& h, const Variant& v) {
    const TXValue& c = Components(h);
    auto& VF = Own(h.VF);
    flash::RequiredVF(m, h.VFR, VF, h.VFACTOR, h.LFACTOR);
    m.eq("Vapor_Fraction", h.VF1, VF / (VF + h.LF));
    m.res("Liquid_Fraction", h.LF1 + (-1.0 + h.VF1));
    m.when(
        is(h.FLASHBASIS, "Equation"),
        [&] {
            flash::PhaseFactorCall(m, h.LF1, h.LFACTOR, h.ZFACTOR, v.id[kLiquidPhaseFactor],
                                   "LFactorEq");
            flash::PhaseFactorCall(m, h.VF1, h.VFACTOR, h.ZFACTOR, v.id[kVapourPhaseFactor],
                                   "VFactorEq");
        },
        [&] {
            SmoothComplementarityRow(m, "Vapor_Factor", h.VFACTOR, h.VF1, h.FLASHSMOOTHTOL);
            SmoothComplementarityRow(m, "Liquid_Factor", h.LFACTOR, h.LF1, h.FLASHSMOOTHTOL);
        });
    m.eq("Flash",
         sum(
             c, [&](const char* i) -> auto& { return Own(h.Y)(i); }) +
             h.VFACTOR,
         sum(
             c, [&](const char* i) -> auto& { return h.X(i); }) +
             h.LFACTOR);
    m.when(
        is(Own(h.EFFTYPE), "Vaporization"),
        [&] { Relation<RKProc_PYKX>(m, h, v.id[kVaporization], "VLE", [](auto&) {}); },
        [&] {
            Relation<RKProc_PYKX_MURPHREE>(m, h, v.id[kMurphree], "VLE_Murphree",
                                           [&](auto& p) { ArrayArgument(p, h.YIN, c); });
        });
}

// The reactions: each equilibrium or salt reaction at equilibrium while switched on (its extent
// 0 while off), the dissolved reactants of a dissociation absent from the liquid; then each
// component's generation from the extents. Without reactions nothing is generated.
template <class H>
void Reactions(Model& m, H& h, RK_CHEMISTRY& chem, const Loops& l, const Variant& v) {
    const TXValue& c = Components(h);
    m.when(
        is(h.TCRXNS, "YES"),
        [&] {
            m.each(l.reactions, [&](int r) {
                const bool on = is(chem.STATUS, "On") && is(chem.RXN_STATUS(r), "On");
                auto off = [&] { m.eq0("Equilibrium_off", h.EXT(r)); };
                m.when(
                    is(chem.RXN_TYPE(r), "Equil"),
                    [&] {
                        m.when(
                            on,
                            [&] {
                                ReactionResidual<RKProc_PEQRESID>(m, h, chem, r, v.id[kEquilibrium],
                                                                  "Equilibrium", [](auto&) {});
                            },
                            off);
                    },
                    [&] {
                        m.when(
                            is(chem.RXN_TYPE(r), "Dis"),
                            [&] {
                                m.each(c, [&](const char* i) {
                                    m.when(chem.STOIC(r, i).Real() < 0.0 &&
                                               is(chem.CTYPE(i), "Dis"),
                                           [&] { m.eq0("Dis_Rxn", h.X(i)); });
                                });
                            },
                            [&] {
                                // A salt reaction has its slack only as one of the model's
                                // salt reactions.
                                m.when(is(chem.RXN_TYPE(r), "Salt"), [&] {
                                    m.when(
                                        on && l.salts.Contains(r),
                                        [&] {
                                            ReactionResidual<RKProc_PSALTRESID>(
                                                m, h, chem, r, v.id[kSaltEquilibrium],
                                                "SaltEquilibrium",
                                                [&](auto& p) { p.Argument(h.SFACTOR(r)); });
                                        },
                                        off);
                                });
                            });
                    });
            });
            m.each(c, [&](const char* i) {
                const TXValue reactions = Intersection(chem.RXNSET(i).Value(), l.reactions);
                m.eq("Extent", Own(h.GEN)(i),
                     sum(reactions, [&](int r) { return chem.STOIC(r, i) * h.EXT(r); }));
            });
        },
        [&] { m.each(c, [&](const char* i) { m.eq0(Own(h.GEN)(i)); }); });
}

template <class H> void Equations(Model& m, H& h, const Variant& v) {
    const TXValue& c = Components(h);
    RK_CHEMISTRY* named = NamedChemistry(h, c);
    if (!named) return;
    RK_CHEMISTRY& chem = *named;
    const Loops l = LoopSets(h, chem);
    const bool entropy = is(h.ENTROPYCALCULATION, "Yes");
    const bool vapourLiquid = is(h.VALIDPHASES, "Vapor-Liquid");
    const TXValue& salts = l.salts;
    auto& LSF = Own(h.LSF);
    auto& TF = h.TF;
    auto& FF = h.FF;
    m.when(is(h.MATERIALBALANCE, "Yes"), [&] {
        m.fractions("ZF", c, h.ZF);
        m.res("Material_Bal", FF + (sum(
                                        c, [&](const char* i) -> auto& { return Own(h.GEN)(i); }) -
                                    TF));
        m.each(c, [&](const char* i) {
            m.res("Component_Bal", FF * h.ZF(i) + (Own(h.GEN)(i) - TF * h.ZT(i)));
        });
    });
    m.when(is(h.ENERGYBALANCE, "Yes"), [&] { m.eq("Energy_Bal", FF * h.HF, TF * h.HT); });
    m.res("True_Fix", -1.0 + TF);
    m.when(
        vapourLiquid, [&] { TrueSplit(m, h, chem, l, true, entropy); },
        [&] {
            m.when(is(h.VALIDPHASES, "Liquid-Only"),
                   [&] { TrueSplit(m, h, chem, l, false, entropy); });
        });
    m.when(
        is(h.VALIDPHASES, "Vapor-Only"),
        [&] {
            VapourProperties(m, h, v, kVapourEnthalpy, entropy, v.vapourOnlyEntropy,
                             "Rig_molweight");
        },
        [&] {
            m.eq("Mole_liq_salt", LSF,
                 h.LF + sum(
                            salts, [&](int s) -> auto& { return h.SF(s); }));
            // Without salt phases the liquid+salt mixture is the liquid, whatever its amount:
            // stated as the phases' shares, its properties would be undetermined where no
            // liquid is left.
            const bool salted = salts.SetSize() > 0;
            if (salted)
                m.eq("Rig_enth_mol_liq_salt", LSF * Own(h.HLS),
                     h.LF * h.HL + sum(salts, [&](int s) { return h.SF(s) * h.HS(s); }));
            else
                m.eq("Rig_enth_mol_liq_salt", Own(h.HLS), h.HL);
            m.when(entropy, [&] {
                if (salted)
                    m.eq("Rig_entr_mol_liq_salt", LSF * h.SLS,
                         h.LF * h.SL + sum(salts, [&](int s) { return h.SF(s) * h.SS(s); }));
                else
                    m.eq("Rig_entr_mol_liq_salt", h.SLS, h.SL);
            });
            if (salted)
                m.eq("Rig_dens_mol_liq_salt", LSF / h.RHOLS,
                     h.LF / h.RHOL + sum(salts, [&](int s) { return h.SF(s) / h.RHOS(s); }));
            else
                m.eq("Rig_dens_mol_liq_salt", h.RHOLS, h.RHOL);
            flash::DensityLink(m, "Rig_dens_mas_liq_salt", h.RHOMLS, h.MWLS, h.RHOLS);
            MolWeightOf(m, h, Own(h.XS), h.MWLS, v.id[kLiquidSaltMolWeight], "Rig_MW_liq_salt");
            m.each(c, [&](const char* i) {
                if (salted)
                    m.res(
                        "Liq_salt_comp",
                        -(chem.ESCALE * ((LSF * Own(h.XS)(i) - h.LF * h.X(i)) -
                                         sum(salts, [&](int s) { return h.SF(s) * h.W(s, i); }))));
                else
                    m.res("Liq_salt_comp", -(chem.ESCALE * (Own(h.XS)(i) - h.X(i))));
            });
            StateCall<RKProc_PENTH_MOL_LIQ>(m, h, h.X, h.HL, v.id[kLiquidEnthalpy], 0, 0,
                                            "Rig_enth_mol_liq");
            m.when(entropy, [&] {
                StateCall<RKProc_PENTR_MOL_LIQ>(m, h, h.X, h.SL, v.id[kLiquidEntropy], 0, 0,
                                                "Rig_entr_mol_liq");
            });
            StateCall<RKProc_PDENS_MOL_LIQ>(m, h, h.X, h.RHOL, v.id[kLiquidDensity], 0, 0,
                                            "Rig_dens_mol_liq");
            flash::DensityLink(m, "Rig_dens_mas_liq", h.RHOML, h.MWL, h.RHOL);
            MolWeightOf(m, h, h.X, h.MWL, v.id[kLiquidMolWeight], "Rig_MW_liq");
            m.when(vapourLiquid, [&] {
                VapourProperties(m, h, v, kPhaseVapourEnthalpy, entropy, true, "Rig_MW_vap");
            });
            SaltPhases(m, h, chem, l, v, entropy);
            m.when(vapourLiquid, [&] { VapourLiquidSplit(m, h, v); });
            m.each(salts, [&](int s) {
                m.each(c, [&](const char* i) {
                    m.when(chem.STOIC(s, i).Real() < 0.0 && is(chem.CTYPE(i), "Salt"),
                           [&] { m.eq0("Salt_comp", h.X(i)); });
                });
            });
            Reactions(m, h, chem, l, v);
        });
}

} // namespace tolvane::eflash
