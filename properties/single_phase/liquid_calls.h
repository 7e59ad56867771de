#pragma once
// The calls and the density tie that the liquid models share (the plain liquid model, its variant
// with external state and the liquid model with entropy), over the members of the model `h`
// (T, P, X, H, RHO, MW, RHOM, DSID and the polymer inputs; T, P and X its own or, in the
// variant, its enclosing model's). Each model gives its own call identifiers and its own order.
#include "properties/common/liquid_phase_calls.h"

namespace tolvane::liquid {

template <class Proc, class H, class Out>
void StateCall(Model& m, H& h, Out& out, int id, int mode, int flag, const char* label) {
    tolvane::StateCall<Proc>(m, h, Own(h.X), out, id, mode, flag, label);
}

template <class Proc, class H, class Out> void PolymerCall(Model& m, H& h, Out& out, int id) {
    tolvane::PolymerCall<Proc>(m, h, Own(h.X), out, id);
}

template <class H> void MolWeight(Model& m, H& h, int id) {
    MolWeightOf(m, h, Own(h.X), h.MW, id, "Rig_molweight");
}

template <class H> void LocalEnthalpy(Model& m, H& h, int id) {
    LocalLiquidEnthalpy(m, h, Own(h.X), h.DSID, 1, h.H, id, "Loc_enth_mol_liq");
}

template <class H> void LocalMassDensity(Model& m, H& h, int id) {
    LocalLiquidMassDensity(m, h, h.DSID, 1, h.RHOM, id, "Loc_dens_mass_liq");
}

template <class H> void LocalMolWeight(Model& m, H& h, int id) {
    LocalMolWeightOf(m, h, Own(h.X), h.DSID, h.MW, id, "Loc_molweight");
}

// The tie of mass to molar density, RHOM / MW = RHO, under its label.
template <class H> void DensityTie(Model& m, H& h, const char* label) {
    m.eq(label, h.RHOM / h.MW, h.RHO);
}

// The liquid model's statements, one group: the molecular weight and the tie of mass to molar
// density belong to every branch; the local models give the mass density, the others the molar
// density. Each call's identifier is the model's first one plus its place here.
namespace call {
enum : int {
    kRigEnthalpy,
    kRigDensity,
    kPolEnthalpy,
    kPolDensity,
    kMolWeight,
    kLocParameters,
    kLocEnthalpy,
    kLocMassDensity,
    kLocMolWeight,
};
} // namespace call

template <class H> void LiquidEquations(Model& m, H& h, int firstId) {
    m.fractions("X", Components(h), *h.X);
    RigorousOrLocal(
        m, h,
        [&] {
            RigorousOrPolymer(
                m, h,
                [&] {
                    StateCall<RKProc_PENTH_MOL_LIQ>(m, h, h.H, firstId + call::kRigEnthalpy, 0, 0,
                                                    "Rig_enth_mol_liq");
                    StateCall<RKProc_PDENS_MOL_LIQ>(m, h, h.RHO, firstId + call::kRigDensity, 0, 0,
                                                    "Rig_dens_mol_liq");
                },
                [&] {
                    PolymerCall<RKProc_PENTH_MOL_LIQP>(m, h, h.H, firstId + call::kPolEnthalpy);
                    PolymerCall<RKProc_PDENS_MOL_LIQP>(m, h, h.RHO, firstId + call::kPolDensity);
                });
            MolWeight(m, h, firstId + call::kMolWeight);
            DensityTie(m, h, "Rig_dens_mass_liq");
        },
        [&] {
            StateCall<RKProc_PLIQUID_PAR>(m, h, h.DSID, firstId + call::kLocParameters, 5, 1,
                                          "Loc_Params");
            LocalEnthalpy(m, h, firstId + call::kLocEnthalpy);
            LocalMassDensity(m, h, firstId + call::kLocMassDensity);
            LocalMolWeight(m, h, firstId + call::kLocMolWeight);
            DensityTie(m, h, "Loc_dens_mol_liq");
        });
}

} // namespace tolvane::liquid
