#pragma once
// What the liquid-free-water and the liquid-liquid models share: the balances of a liquid split
// into two phases, the phase-factor conditions that let either phase vanish, the tie of a
// phase's molar to its mass density, their flash options, and the check of an option against
// its own list. Written over the model `h`, whose T, P, X1, X2, LF1, LF2, HL1 and HL2 are its
// own or, in a variant with external state, the enclosing model's (reached through `Own`).
#include "properties/common/liquid_phase_calls.h"
#include "properties/common/smooth_complementarity.h"

#include <initializer_list>
#include <string>

namespace tolvane::liquid_split {

// The overall composition is the phase-weighted sum of the phase compositions.
template <class H> void CompositionBalance(Model& m, H& h) {
    m.each(Components(h), [&](const char* c) {
        m.eq("Comp_constraint", h.Z(c), Own(h.LF1) * Own(h.X1)(c) + Own(h.LF2) * Own(h.X2)(c));
    });
}

// The enthalpy is the phase-weighted sum of the phase enthalpies.
template <class H> void EnthalpyBalance(Model& m, H& h) {
    m.eq("Enth_constraint", h.H, Own(h.LF1) * Own(h.HL1) + Own(h.LF2) * Own(h.HL2));
}

template <class H> void PhaseFractions(Model& m, H& h) {
    m.eq("Phase_fractions", 1.0, Own(h.LF1) + Own(h.LF2));
}

// Each phase's fractions plus its phase factor sum alike: a phase that is present sums to one
// with a factor of zero; an absent one takes up the difference in its factor.
template <class H> void PhaseFactorSums(Model& m, H& h) {
    const auto total = [&](auto& x) {
        return sum(
            Components(h), [&](const char* c) -> auto& { return x(c); });
    };
    m.eq("Equilibrium2", h.L1FACTOR + total(Own(h.X1)), h.L2FACTOR + total(Own(h.X2)));
}

// Of each phase's fraction and factor one is zero: by the smooth rows with "SmoothEquation",
// otherwise by the phase-factor procedure of each phase, both into ZFACTOR, which is held at 1.
// The procedures take the identifiers `firstId` and `firstId + 1`.
template <class H> void PhaseFactorConditions(Model& m, H& h, int firstId) {
    const auto procedure = [&](RK_VarParam& fraction, RK_VarParam& factor, int id,
                               const char* label) {
        m.call(Procedure<RKProc_PPHASEFAC>(20,
                                           [&](auto& p) {
                                               p.Argument(fraction);
                                               p.Argument(factor);
                                               p.Argument(h.ZFACTOR);
                                           }),
               id, 0, label);
    };
    m.when(
        is(h.FLASHBASIS, "SmoothEquation"),
        [&] {
            SmoothComplementarityRow(m, "Equilibrium3", h.L1FACTOR, Own(h.LF1), h.FLASHSMOOTHTOL);
            SmoothComplementarityRow(m, "Equilibrium4", h.L2FACTOR, Own(h.LF2), h.FLASHSMOOTHTOL);
        },
        [&] {
            procedure(Own(h.LF1), h.L1FACTOR, firstId, "Equilibrium3");
            procedure(Own(h.LF2), h.L2FACTOR, firstId + 1, "Equilibrium4");
            m.res("Equilibrium5", -1.0 + h.ZFACTOR);
        });
}

// A phase's molar density from its mass density and molecular weight, scaled by 0.05 on both
// sides.
inline void MolarDensityTie(Model& m, const char* label, RK_VarParam& rhom, RK_VarParam& mw,
                            RK_VarParam& rho) {
    m.eq(label, 0.05 * rhom / mw, 0.05 * rho);
}

// Scalar arguments of a procedure call, in order.
template <class Args, class... V> void Arguments(Args& p, V&... v) {
    (p.Argument(v), ...);
}

// FLASHBASIS and FLASHSMOOTHTOL from their globals.
template <class H> void AssignFlashOptions(Assignments& a, H& h) {
    a(h.FLASHBASIS, (*h.GLOBALFLASHBASIS).String());
    a(h.FLASHSMOOTHTOL, (*h.GLOBALFLASHSMOOTHTOL).v());
}

// Whether the option holds one of `values` (without regard to case); else the set-up fails,
// naming the option and its value, instead of dropping the rows the option selects.
inline bool OptionIn(const RK_STRINGPARAMETER& option, std::initializer_list<const char*> values) {
    std::string list;
    for (const char* v : values) {
        if (is(option, v)) return true;
        list += std::string(list.empty() ? "" : ", ") + "\"" + v + "\"";
    }
    FailureSink::Report(std::string(option.Name()) + " \"" + option.String() + "\" is none of " +
                        list);
    return false;
}

} // namespace tolvane::liquid_split
