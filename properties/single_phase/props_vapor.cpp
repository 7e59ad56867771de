/*
 * Declares the vapour model's variables and builds its equations, where the switch on the property
 * method is given three branches: direct rigorous calls, polymer calls, or a parameter call
 * followed by local calls. In the local branch the data-set identifier DSID links the calls, being
 * the result of the first and an input of the other two.
 */
#include "properties/single_phase/props_vapor.h"

#include "procedures/caloric/caloric_procedures.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/local/local_procedures.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/property_method.h"

using namespace tolvane;

namespace {
// The call identifiers of the vapour model's statements.
enum : int {
    // The numbers run on from 110201 to 110208 for the molecular weight, so an enumerator put in
    // the middle shifts the identifiers of those after it. The entropy model starts its own at
    // 110401.
    kVaporRigEnthalpy = 110201,
    kVaporRigDensity,
    kVaporPolEnthalpy,
    kVaporPolDensity,
    kVaporLocParameters,
    kVaporLocEnthalpy,
    kVaporLocDensity,
    kVaporMolWeight,
};
} // namespace

void RK_PROPS_VAPOR::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(Y);
    TOLVANE_ADD(H);
    TOLVANE_ADD(RHO);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(DSID);
    TOLVANE_ADD(POLYMERPROP);
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(ZMOMC);
    TOLVANE_ADD(SFLOWC);
    TOLVANE_ADD(SMOMC);
}

void RK_PROPS_VAPOR::Dims() {
    BindToComponents(Y, *this);
    SFLOWC.SetDim(SEGMENTS);
}

void RK_PROPS_VAPOR::Assignments(tolvane::Assignments& a) {
    AssignPropertyMethod(a, *this, Y);
}

void RK_PROPS_VAPOR::Equations(Model& m) {
    m.fractions("Y", Components(*this), Y);
    PropertyMethodSwitch(
        m, *this,
        [&] {
            StateCall<RKProc_PENTH_MOL_VAP>(m, *this, Y, H, kVaporRigEnthalpy, 0, 0,
                                            "Rig_enth_mol_vap");
            StateCall<RKProc_PDENS_MOL_VAP>(m, *this, Y, RHO, kVaporRigDensity, 0, 0,
                                            "Rig_dens_mol_vap");
        },
        [&] {
            PolymerCall<RKProc_PENTH_MOL_VAPP>(m, *this, Y, H, kVaporPolEnthalpy);
            PolymerCall<RKProc_PDENS_MOL_VAPP>(m, *this, Y, RHO, kVaporPolDensity);
        },
        [&] {
            StateCall<RKProc_PVAPOR_PAR>(m, *this, Y, DSID, kVaporLocParameters, 5, 1,
                                         "Loc_vapor_par");
            m.call(Procedure<RKProc_PENTH_MOL_VAPL>(0,
                                                    [&](auto& p) {
                                                        StateArguments(p, *this, Y);
                                                        p.Argument(DSID);
                                                        p.Argument(H);
                                                    }),
                   kVaporLocEnthalpy, 0, "Loc_enth_mol_vap");
            // Y is left out here, unlike in the enthalpy call: the local vapour density depends on
            // composition only through the factor stored with the data set, so T, P and DSID
            // suffice.
            m.call(Procedure<RKProc_PDENS_MOL_VAPL>(0,
                                                    [&](auto& p) {
                                                        p.Argument(T);
                                                        p.Argument(P);
                                                        p.Argument(DSID);
                                                        p.Argument(RHO);
                                                    }),
                   kVaporLocDensity, 0, "Loc_dens_mol_vap");
        });
    // Outside the switch, so this one call serves all three branches.
    MolWeightCall<RKProc_PMOLWEIGHT>(m, *this, Y, kVaporMolWeight);
}

TOLVANE_DEFINE_ROOT(PROPS_VAPOR);

// The header declares this array instantiation extern, so its code has to be emitted here; without
// this line, users of RK_PVAP_ARRAY could fail to link.
template class RK_ARRAY_I<RK_PROPS_VAPOR, RK_PROPS_VAPOR>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_PROPS_VAPOR, RK_PROPS_VAPOR>)
