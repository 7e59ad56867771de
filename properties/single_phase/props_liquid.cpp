#include "properties/single_phase/props_liquid.h"

#include "properties/single_phase/liquid_calls.h"

using namespace tolvane;

namespace {
// The call identifiers of the liquid model's statements.
enum : int {
    kRigEnthalpy = 110501,
    kRigDensity,
    kPolEnthalpy,
    kPolDensity,
    kMolWeight,
    kLocParameters,
    kLocEnthalpy,
    kLocMassDensity,
    kLocMolWeight,
};
} // namespace

void RK_PROPS_LIQUID::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(X);
    TOLVANE_ADD(H);
    TOLVANE_ADD(RHO);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(RHOM);
    TOLVANE_ADD(DSID);
    TOLVANE_ADD(POLYMERPROP);
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(ZMOMC);
    TOLVANE_ADD(SFLOWC);
    TOLVANE_ADD(SMOMC);
}

void RK_PROPS_LIQUID::Dims() {
    BindToComponents(X, *this);
    SFLOWC.SetDim(SEGMENTS);
}

void RK_PROPS_LIQUID::Assignments(tolvane::Assignments& a) {
    AssignPropertyMethod(a, *this, X);
}

// One group: the molecular weight and the tie of mass to molar density belong to every branch;
// the local models give the mass density, the others the molar density.
void RK_PROPS_LIQUID::Equations(Model& m) {
    using namespace liquid;
    RigorousOrLocal(
        m, *this,
        [&] {
            RigorousOrPolymer(
                m, *this,
                [&] {
                    StateCall<RKProc_PENTH_MOL_LIQ>(m, *this, H, kRigEnthalpy, 0, 0,
                                                    "Rig_enth_mol_liq");
                    StateCall<RKProc_PDENS_MOL_LIQ>(m, *this, RHO, kRigDensity, 0, 0,
                                                    "Rig_dens_mol_liq");
                },
                [&] {
                    PolymerCall<RKProc_PENTH_MOL_LIQP>(m, *this, H, kPolEnthalpy);
                    PolymerCall<RKProc_PDENS_MOL_LIQP>(m, *this, RHO, kPolDensity);
                });
            MolWeight(m, *this, kMolWeight);
            DensityTie(m, *this, "Rig_dens_mass_liq");
        },
        [&] {
            StateCall<RKProc_PLIQUID_PAR>(m, *this, DSID, kLocParameters, 5, 1, "Loc_Params");
            LocalEnthalpy(m, *this, kLocEnthalpy);
            LocalMassDensity(m, *this, kLocMassDensity);
            LocalMolWeight(m, *this, kLocMolWeight);
            DensityTie(m, *this, "Loc_dens_mol_liq");
        });
}

TOLVANE_DEFINE_ROOT(PROPS_LIQUID);

template class RK_ARRAY_I<RK_PROPS_LIQUID, RK_PROPS_LIQUID>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_PROPS_LIQUID, RK_PROPS_LIQUID>)
