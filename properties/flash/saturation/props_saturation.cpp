/*
 * Builds the bubble-point and dew-point models from one template, with Point choosing the closing
 * composition and the first call identifier. The equations tie Y to X through K, make the closing
 * composition sum to one, and take K and the phase properties from either the rigorous or the
 * local calls. Before a solve, the start methods can ask the flash routine for the same saturation
 * point; afterwards the disagreement check compares the solved temperature or pressure with it.
 */
#include "properties/flash/saturation/props_saturation.h"

#include "properties/flash/common/flash_rows.h"
#include "properties/flash/common/phase_calls.h"
#include "properties/flash/saturation/saturation_start.h"

using namespace tolvane;

namespace {
// The calls of the two models; each call's identifier is the type's first one plus its place.
enum Call : int {
    // The order is part of the identifiers, so an entry inserted midway shifts those after it. The
    // last, kLocKValues, is 14: the bubble point uses 130901 to 130915 and the dew point 130951 to
    // 130965, so the two ranges stay apart.
    kRigVapourEnthalpy,
    kRigVapourDensity,
    kRigLiquidDensity,
    kRigLiquidEnthalpy,
    kRigKValues,
    kRigMolWeightLiquid,
    kRigMolWeightVapour,
    kLocParameters,
    kLocVapourEnthalpy,
    kLocVapourDensity,
    kLocLiquidEnthalpy,
    kLocLiquidMassDensity,
    kLocMolWeightLiquid,
    kLocMolWeightVapour,
    kLocKValues,
};
} // namespace

template <class Point> void RK_PROPS_SATURATION<Point>::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE, "Physical property calculation method");
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(X);
    TOLVANE_ADD(Y);
    TOLVANE_ADD(HALF);
    TOLVANE_ADD(HL);
    TOLVANE_ADD(HV);
    TOLVANE_ADD(RHOL);
    TOLVANE_ADD(RHOV);
    TOLVANE_ADD(MWL);
    TOLVANE_ADD(MWV);
    TOLVANE_ADD(K);
    TOLVANE_ADD(RHOML);
    TOLVANE_ADD(DSID);
}

template <class Point> void RK_PROPS_SATURATION<Point>::Dims() {
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&X, &Y, &K}) BindToComponents(*a, *this);
}

// HALF stands where the flash passes its liquid fraction to the local fit, fixed at one half.
template <class Point> void RK_PROPS_SATURATION<Point>::Assignments(tolvane::Assignments& a) {
    a(PROPMODE, (*GLOBALPROPMODE).String());
    AssignStateBounds(a, *this);
    AssignEvenFractions(a, X, Components(*this));
    AssignEvenFractions(a, Y, Components(*this));
    a(HALF, 0.5);
    a(HALF.SPEC(), RK_FIXED);
}

// Three groups: the equilibrium of each component, the closure, the property method.
template <class Point> void RK_PROPS_SATURATION<Point>::Equations(Model& m) {
    using namespace flash;
    const TXValue& c = Components(*this);
    const int first = Point::kFirstCall;
    // One equation per component. At the bubble point X is given and this yields Y; at the dew
    // point Y is given and it ties X to Y / K.
    m.each(c, [&](const char* i) { m.eq("Equilibrium1", Y(i), K(i) * X(i)); });
    auto& closing = Point::kVapourCloses ? Y : X;
    // The phase at its point is given: the other one closes.
    m.fractions(Point::kVapourCloses ? "X" : "Y", c, Point::kVapourCloses ? X : Y);
    // This sum settles the unknown temperature or pressure. At a bubble point with X = 0.5, 0.5
    // and K = 1.4, 0.8, Y is 0.7, 0.4 and the residual is 0.1; with K = 1.2, 0.8 it is 0.
    m.res("Equilibrium2", -1.0 + sum(
                                     c, [&](const char* i) -> auto& { return closing(i); }));
    RigorousOrLocal(
        m, *this,
        [&] {
            StateCall<RKProc_PENTH_MOL_VAP>(m, *this, Y, HV, first + kRigVapourEnthalpy, 0, 0,
                                            "Rig_enth_mol_vap");
            StateCall<RKProc_PDENS_MOL_VAP>(m, *this, Y, RHOV, first + kRigVapourDensity, 0, 0,
                                            "Rig_dens_mol_vap");
            StateCall<RKProc_PDENS_MOL_LIQ>(m, *this, X, RHOL, first + kRigLiquidDensity, 0, 0,
                                            "Rig_dens_mol_liq");
            DensityLink(m, "Rig_mole_dens_liq", RHOML, MWL, RHOL);
            StateCall<RKProc_PENTH_MOL_LIQ>(m, *this, X, HL, first + kRigLiquidEnthalpy, 0, 0,
                                            "Rig_enth_mol_liq1");
            KValues(m, *this, first + kRigKValues, "Rig_kvalues");
            MolWeightOf(m, *this, X, MWL, first + kRigMolWeightLiquid, "Rig_molweight1");
            MolWeightOf(m, *this, Y, MWV, first + kRigMolWeightVapour, "Rig_molweight2");
        },
        [&] {
            LocalParameters(m, *this, HALF, 0, first + kLocParameters, "Local_flash2_par");
            LocalVapourEnthalpy(m, *this, first + kLocVapourEnthalpy, "Local_enth_mol_vap");
            LocalVapourDensity(m, *this, first + kLocVapourDensity, "Local_dens_mol_vap");
            LocalLiquidEnthalpy(m, *this, X, DSID, 1, HL, first + kLocLiquidEnthalpy,
                                "Local_enth_mol_liq1");
            LocalLiquidMassDensity(m, *this, DSID, 1, RHOML, first + kLocLiquidMassDensity,
                                   "Local_dens_mass_liq1");
            // The link works the other way round here: the local fit supplies the mass density
            // RHOML, and RHOL follows through MWL, whereas the rigorous calls supply RHOL and
            // leave RHOML to the link.
            DensityLink(m, "Loc_mole_dens_liq", RHOML, MWL, RHOL);
            LocalMolWeightOf(m, *this, X, DSID, MWL, first + kLocMolWeightLiquid,
                             "Local_molewt_liq1");
            LocalMolWeightOf(m, *this, Y, DSID, MWV, first + kLocMolWeightVapour,
                             "Local_molewt_vap");
            LocalKValues(m, *this, first + kLocKValues, "Local_kvalues1");
        });
}

// The flag doubles as the routine's bubble argument: true asks for vapour fraction 0 at
// composition X, false for vapour fraction 1 at composition Y. A refused point returns -1 and
// moves nothing.
template <class Point> int RK_PROPS_SATURATION<Point>::StartFromRoutine() {
    return flash::StartSaturation(*this, Point::kVapourCloses);
}

template <class Point> std::optional<double> RK_PROPS_SATURATION<Point>::GivenTemperature() {
    return flash::SaturationTemperature(*this, Point::kVapourCloses);
}

// The tolerance has a floor of one: a temperature of 350 may differ by 0.00035, while a value
// below 1 is held to an absolute 1e-6.
template <class Point> std::string RK_PROPS_SATURATION<Point>::DisagreementWithRoutine() {
    return flash::SaturationDisagreement(*this, Point::kVapourCloses);
}

// The header declares both instances extern and the member bodies are only here, so a further
// Point needs its own instantiation in this place.
template class RK_PROPS_SATURATION<RK_BubblePoint>;
template class RK_PROPS_SATURATION<RK_DewPoint>;
TOLVANE_DEFINE_ROOT(PROPS_BUB2);
TOLVANE_DEFINE_ROOT(PROPS_DEW2);
