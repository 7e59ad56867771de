#pragma once
// The registration, dimensions and assignments of the three-phase flash models. The plain model
// owns its state; the variant with external state registers its externals itself, ahead of the
// rest, and has neither the state's even compositions nor the polymer option; the model with
// entropy adds the mixture and phase entropies after VFR and its entropy data sets after DSID.
#include "frame/members.h"
#include "properties/flash/common/flash_assignments.h"
#include "properties/flash/three_phase/flash3_equations.h"

#include <type_traits>

namespace tolvane::flash3 {

// The plain model owns T, P, the phase compositions and fractions and the phase properties.
template <class H> constexpr bool kOwnState = !std::is_base_of_v<RK_ExternalBase, decltype(H::T)>;

#define TOLVANE_FLASH3_ADD(MEMBER, ...) m.add(h.MEMBER, #MEMBER __VA_OPT__(, ) __VA_ARGS__)

// The members after the global links (and the variant's externals), in declaration order, each
// with its description or none; the key components' index set before the array it indexes.
template <class H> void RegisterMembers(Members& m, H& h) {
    constexpr bool own = kOwnState<H>;
    TOLVANE_FLASH3_ADD(PROPMODE, "Property calculation method");
    if constexpr (own) TOLVANE_FLASH3_ADD(EFFTYPE, "Efficiency type");
    TOLVANE_FLASH3_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_FLASH3_ADD(RIGOR);
    TOLVANE_FLASH3_ADD(PROPDAMPING, "Local property damping flag");
    TOLVANE_FLASH3_ADD(FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash");
    TOLVANE_FLASH3_ADD(LLSTABILITYCHECK, "Check for liquid-liquid stability");
    TOLVANE_FLASH3_ADD(KEYCOMPS, "Key components");
    TOLVANE_FLASH3_ADD(RK_KEYCOMPSA_SET1);
    TOLVANE_FLASH3_ADD(KEYCOMPSA);
    TOLVANE_FLASH3_ADD(LIQIDMETHOD, "Liquid phase identification method");
    TOLVANE_FLASH3_ADD(VALIDPHASES);
    if constexpr (own) {
        TOLVANE_FLASH3_ADD(T);
        TOLVANE_FLASH3_ADD(P);
        TOLVANE_FLASH3_ADD(X1);
        TOLVANE_FLASH3_ADD(X2);
        TOLVANE_FLASH3_ADD(Y);
    }
    TOLVANE_FLASH3_ADD(Z);
    if constexpr (own) {
        TOLVANE_FLASH3_ADD(LF1);
        TOLVANE_FLASH3_ADD(LF2);
        TOLVANE_FLASH3_ADD(VF);
    }
    TOLVANE_FLASH3_ADD(VFR);
    if constexpr (kWithEntropy<H>) {
        TOLVANE_FLASH3_ADD(S);
        TOLVANE_FLASH3_ADD(SL1);
        TOLVANE_FLASH3_ADD(SL2);
        TOLVANE_FLASH3_ADD(SV);
    }
    TOLVANE_FLASH3_ADD(H);
    if constexpr (own) {
        TOLVANE_FLASH3_ADD(HL1);
        TOLVANE_FLASH3_ADD(HL2);
        TOLVANE_FLASH3_ADD(HV);
    }
    TOLVANE_FLASH3_ADD(RHOL1);
    TOLVANE_FLASH3_ADD(RHOL2);
    if constexpr (own) TOLVANE_FLASH3_ADD(RHOV);
    TOLVANE_FLASH3_ADD(MWL1);
    TOLVANE_FLASH3_ADD(MWL2);
    if constexpr (own) TOLVANE_FLASH3_ADD(MWV);
    TOLVANE_FLASH3_ADD(EFF1, "Liquid 1 component efficiency");
    TOLVANE_FLASH3_ADD(EFF2, "Liquid 2 component efficiency");
    TOLVANE_FLASH3_ADD(YIN);
    TOLVANE_FLASH3_ADD(RESID);
    TOLVANE_FLASH3_ADD(K1);
    TOLVANE_FLASH3_ADD(K2);
    TOLVANE_FLASH3_ADD(RHOML1);
    TOLVANE_FLASH3_ADD(RHOML2);
    TOLVANE_FLASH3_ADD(LOCK1);
    TOLVANE_FLASH3_ADD(LOCK2);
    TOLVANE_FLASH3_ADD(VFACTOR);
    TOLVANE_FLASH3_ADD(L1FACTOR);
    TOLVANE_FLASH3_ADD(L2FACTOR);
    TOLVANE_FLASH3_ADD(ZFACTOR);
    TOLVANE_FLASH3_ADD(DSID);
    if constexpr (kWithEntropy<H>) {
        TOLVANE_FLASH3_ADD(DSID_ENTR_VAP);
        TOLVANE_FLASH3_ADD(DSID_ENTR_LIQ1);
        TOLVANE_FLASH3_ADD(DSID_ENTR_LIQ2);
    }
    if constexpr (kWithPolymer<H>) {
        TOLVANE_FLASH3_ADD(POLYMERPROP);
        TOLVANE_FLASH3_ADD(SEGMENTS);
        TOLVANE_FLASH3_ADD(ZMOMC);
        TOLVANE_FLASH3_ADD(SFLOWC);
        TOLVANE_FLASH3_ADD(SMOMC);
    }
}

#undef TOLVANE_FLASH3_ADD

// The key components' names over their index set, the arrays over the components (X1, X2 and Y
// only where they are the model's own), and the segment flows over SEGMENTS.
template <class H> void BindArrays(H& h) {
    h.KEYCOMPSA.SetDim(h.RK_KEYCOMPSA_SET1);
    if constexpr (kOwnState<H>)
        for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&h.X1, &h.X2, &h.Y})
            BindToComponents(*a, h);
    for (RK_BASE_S* a :
         std::initializer_list<RK_BASE_S*>{&h.Z, &h.EFF1, &h.EFF2, &h.YIN, &h.RESID, &h.K1, &h.K2})
        BindToComponents(*a, h);
    if constexpr (kWithPolymer<H>) h.SFLOWC.SetDim(h.SEGMENTS);
}

// The assignments after the global links and the key components' index set: the options from
// their globals with the rigour "FULL", the stability check, no key components, the phases the
// equilibrium routines accept (where the model passes them), the bounds of T and P, the own
// compositions at 1/n, the wide vapour fraction's range (-1 to 1001, where both liquids vanish),
// the efficiencies fixed at 1 and the equilibrium residuals at 0; then POLYMERPROP "No" and
// PROPMODE "Rigorous" for polymer systems where the model has the option.
template <class H> void Assign(Assignments& a, H& h) {
    const TXValue& c = Components(h);
    a(h.PROPMODE, (*h.GLOBALPROPMODE).String());
    if constexpr (kOwnState<H>) a(h.EFFTYPE, "Vaporization");
    a(h.FLASHBASIS, (*h.GLOBALFLASHBASIS).String());
    a(h.RIGOR, "FULL");
    a(h.PROPDAMPING, (*h.GLOBALPROPDAMPING).String());
    a(h.FLASHSMOOTHTOL, (*h.GLOBALFLASHSMOOTHTOL).v());
    a(h.LLSTABILITYCHECK, (*h.GLOBALLLSTABILITYCHECK).String());
    AssignKeyComponentNames(a, h);
    if constexpr (requires { h.VALIDPHASES; }) a(h.VALIDPHASES, "Vapor-Liquid-Liquid");
    AssignStateBounds(a, h);
    if constexpr (kOwnState<H>)
        for (auto* x : {&h.X1, &h.X2, &h.Y, &h.Z}) AssignEvenFractions(a, *x, c);
    flash::AssignWideVapourFractionBounds(a, h.VFR, 1001);
    flash::AssignFixedEach(a, h.EFF1, 1.0, c);
    flash::AssignFixedEach(a, h.EFF2, 1.0, c);
    flash::AssignFixedEach(a, h.RESID, 0.0, c);
    if constexpr (kWithPolymer<H>) {
        a(h.POLYMERPROP, "No");
        ForceRigorousForPolymers(a, h);
    }
}

} // namespace tolvane::flash3
