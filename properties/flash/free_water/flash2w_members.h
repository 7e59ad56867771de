#pragma once
// The registration of the plain free-water flash model's members and of the model with entropy's,
// which adds the mixture and phase entropies after VFR and its entropy data sets after DSID; in
// declaration order, each with its description or none.
#include "frame/members.h"
#include "properties/flash/free_water/flash2w_equations.h"

namespace tolvane::flash2w {

#define TOLVANE_FLASH2W_ADD(MEMBER, ...) m.add(h.MEMBER, #MEMBER __VA_OPT__(, ) __VA_ARGS__)

template <class H> void RegisterMembers(Members& m, H& h) {
    TOLVANE_FLASH2W_ADD(PROPMODE, "Property calculation method");
    TOLVANE_FLASH2W_ADD(EFFTYPE, "Efficiency type");
    TOLVANE_FLASH2W_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_FLASH2W_ADD(RIGOR);
    TOLVANE_FLASH2W_ADD(PROPDAMPING, "Local property damping flag");
    TOLVANE_FLASH2W_ADD(FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash");
    TOLVANE_FLASH2W_ADD(T);
    TOLVANE_FLASH2W_ADD(P);
    TOLVANE_FLASH2W_ADD(X1);
    TOLVANE_FLASH2W_ADD(X2);
    TOLVANE_FLASH2W_ADD(Y);
    TOLVANE_FLASH2W_ADD(Z);
    TOLVANE_FLASH2W_ADD(LF1);
    TOLVANE_FLASH2W_ADD(LF2);
    TOLVANE_FLASH2W_ADD(VF);
    TOLVANE_FLASH2W_ADD(VFR);
    if constexpr (kWithEntropy<H>) {
        TOLVANE_FLASH2W_ADD(S);
        TOLVANE_FLASH2W_ADD(SL1);
        TOLVANE_FLASH2W_ADD(SL2);
        TOLVANE_FLASH2W_ADD(SV);
    }
    TOLVANE_FLASH2W_ADD(H);
    TOLVANE_FLASH2W_ADD(HL1);
    TOLVANE_FLASH2W_ADD(HL2);
    TOLVANE_FLASH2W_ADD(HV);
    TOLVANE_FLASH2W_ADD(RHOL1);
    TOLVANE_FLASH2W_ADD(RHOL2);
    TOLVANE_FLASH2W_ADD(RHOV);
    TOLVANE_FLASH2W_ADD(MWL1);
    TOLVANE_FLASH2W_ADD(MWL2);
    TOLVANE_FLASH2W_ADD(MWV);
    TOLVANE_FLASH2W_ADD(EFF1, "Liquid 1 component efficiency");
    TOLVANE_FLASH2W_ADD(EFF2, "Liquid 2 component efficiency");
    TOLVANE_FLASH2W_ADD(YIN);
    TOLVANE_FLASH2W_ADD(RESID);
    TOLVANE_FLASH2W_ADD(K1);
    TOLVANE_FLASH2W_ADD(K1W);
    TOLVANE_FLASH2W_ADD(K2W);
    TOLVANE_FLASH2W_ADD(RHOML1);
    TOLVANE_FLASH2W_ADD(RHOML2);
    TOLVANE_FLASH2W_ADD(VFACTOR);
    TOLVANE_FLASH2W_ADD(L1FACTOR);
    TOLVANE_FLASH2W_ADD(L2FACTOR);
    TOLVANE_FLASH2W_ADD(ZFACTOR);
    TOLVANE_FLASH2W_ADD(DSID);
    if constexpr (kWithEntropy<H>) {
        TOLVANE_FLASH2W_ADD(DSID_ENTR_VAP);
        TOLVANE_FLASH2W_ADD(DSID_ENTR_LIQ1);
        TOLVANE_FLASH2W_ADD(DSID_ENTR_WAT);
    }
    TOLVANE_FLASH2W_ADD(POLYMERPROP);
    TOLVANE_FLASH2W_ADD(SEGMENTS);
    TOLVANE_FLASH2W_ADD(ZMOMC);
    TOLVANE_FLASH2W_ADD(SFLOWC);
    TOLVANE_FLASH2W_ADD(SMOMC);
}

#undef TOLVANE_FLASH2W_ADD

// The arrays over the components, and the segment flows over SEGMENTS.
template <class H> void BindArrays(H& h) {
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&h.X1, &h.X2, &h.Y, &h.Z, &h.EFF1, &h.YIN,
                                                          &h.RESID, &h.K1})
        BindToComponents(*a, h);
    h.SFLOWC.SetDim(h.SEGMENTS);
}

} // namespace tolvane::flash2w
