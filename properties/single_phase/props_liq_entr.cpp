/*
 * Builds the statements that tie a liquid's enthalpy, molar and mass density, molecular weight and
 * entropy to its state and composition. Equations picks one of three sets of calls: rigorous,
 * polymer or local. Most go through the shared liquid templates, which reach H, RHO, MW, RHOM,
 * DSID and X by member name, so those names must stay as the templates spell them.
 */
#include "properties/single_phase/props_liq_entr.h"

#include "properties/single_phase/liquid_calls.h"

using namespace tolvane;

namespace {
// The call identifiers of the liquid model with entropy.
enum : int {
    // The identifiers run on from this value without gaps, so the last is 110613. A new enumerator
    // put in the middle renumbers each one after it.
    kLiquidRigEnthalpy = 110601,
    kLiquidRigDensity,
    kLiquidRigEntropy,
    kLiquidPolEnthalpy,
    kLiquidPolDensity,
    kLiquidPolEntropy,
    kLiquidMolWeight,
    kLiquidLocParameters,
    kLiquidLocEntropyParameters,
    kLiquidLocEnthalpy,
    kLiquidLocMassDensity,
    kLiquidLocMolWeight,
    kLiquidLocEntropy,
};
} // namespace

void RK_PROPS_LIQ_ENTR::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(X);
    TOLVANE_ADD(H);
    TOLVANE_ADD(RHO);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(S);
    TOLVANE_ADD(RHOM);
    TOLVANE_ADD(DSID);
    TOLVANE_ADD(DSID_ENTR);
    TOLVANE_ADD(POLYMERPROP);
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(ZMOMC);
    TOLVANE_ADD(SFLOWC);
    TOLVANE_ADD(SMOMC);
}

void RK_PROPS_LIQ_ENTR::Dims() {
    BindToComponents(X, *this);
    // Sized by the segment set, not by the components as X is.
    SFLOWC.SetDim(SEGMENTS);
}

void RK_PROPS_LIQ_ENTR::Assignments(tolvane::Assignments& a) {
    AssignPropertyMethod(a, *this, X);
}

// As the liquid model, with the entropy third in the rigorous and polymer branches and last in
// the local one, where it reads a data set of its own.
void RK_PROPS_LIQ_ENTR::Equations(Model& m) {
    using namespace liquid;
    m.fractions("X", Components(*this), X);
    RigorousOrLocal(
        m, *this,
        [&] {
            RigorousOrPolymer(
                m, *this,
                [&] {
                    StateCall<RKProc_PENTH_MOL_LIQ>(m, *this, H, kLiquidRigEnthalpy, 0, 0,
                                                    "Rig_enth_mol_liq");
                    StateCall<RKProc_PDENS_MOL_LIQ>(m, *this, RHO, kLiquidRigDensity, 0, 0,
                                                    "Rig_dens_mol_liq");
                    StateCall<RKProc_PENTR_MOL_LIQ>(m, *this, S, kLiquidRigEntropy, 0, 0,
                                                    "Rig_entr_mol_liq");
                },
                [&] {
                    PolymerCall<RKProc_PENTH_MOL_LIQP>(m, *this, H, kLiquidPolEnthalpy);
                    PolymerCall<RKProc_PDENS_MOL_LIQP>(m, *this, RHO, kLiquidPolDensity);
                    PolymerCall<RKProc_PENTR_MOL_LIQP>(m, *this, S, kLiquidPolEntropy);
                });
            // Stands after the inner choice, so the rigorous and polymer methods share it. Both
            // give RHO, and the tie then fixes RHOM: with MW 18 and RHO 50, RHOM is 900.
            MolWeight(m, *this, kLiquidMolWeight);
            DensityTie(m, *this, "Rig_dens_mass_liq");
        },
        [&] {
            // DSID serves the enthalpy, mass density and molecular weight below, DSID_ENTR the
            // entropy alone.
            StateCall<RKProc_PLIQUID_PAR>(m, *this, DSID, kLiquidLocParameters, 5, 1, "Loc_Params");
            StateCall<RKProc_PLIQ_ENTR_PAR>(m, *this, DSID_ENTR, kLiquidLocEntropyParameters, 5, 1,
                                            "Loc_entr_par");
            LocalEnthalpy(m, *this, kLiquidLocEnthalpy);
            LocalMassDensity(m, *this, kLiquidLocMassDensity);
            LocalMolWeight(m, *this, kLiquidLocMolWeight);
            // The same tie read the other way: here RHOM comes from a call and RHO follows from
            // it.
            DensityTie(m, *this, "Loc_dens_mol_liq");
            // P is not an argument, as in the mixture entropy model's local call for a liquid. The
            // arguments go in order: temperature, composition, data set, then the result.
            m.call(Procedure<RKProc_PENTR_MOL_LIQL>(0,
                                                    [&](auto& p) {
                                                        p.Argument(T);
                                                        ArrayArgument(p, X, Components(*this));
                                                        p.Argument(DSID_ENTR);
                                                        p.Argument(S);
                                                    }),
                   kLiquidLocEntropy, 0, "Loc_entr_mol_liq");
        });
}

TOLVANE_DEFINE_ROOT(PROPS_LIQ_ENTR);
