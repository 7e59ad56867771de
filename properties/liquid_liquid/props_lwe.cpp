#include "properties/liquid_liquid/props_lwe.h"

#include "properties/common/free_water.h"
#include "properties/liquid_liquid/liquid_split.h"
#include "properties/liquid_liquid/liquid_split_start.h"

#include <string>

using namespace tolvane;
using namespace tolvane::liquid_split;

namespace {
// The call identifiers of the model's statements.
enum : int {
    kPhaseFactor1 = 120101,
    kPhaseFactor2,
    kRigWaterEnthalpy,
    kRigWaterDensity,
    kRigMolWeight1,
    kRigEnthalpy1,
    kRigDensity1,
    kRigKValue,
    kPolEnthalpy1,
    kPolDensity1,
    kPolKValue,
    kLocParameters,
    kLocEnthalpy1,
    kLocMassDensity1,
    kLocMolWeight1,
    kLocWaterEnthalpy,
    kLocWaterMassDensity,
    kLocKValue,
};
} // namespace

void RK_PROPS_LWE::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE, "Physical property calculation method");
    TOLVANE_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_ADD(FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash");
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(X1);
    TOLVANE_ADD(X2);
    TOLVANE_ADD(Z);
    TOLVANE_ADD(LF1);
    TOLVANE_ADD(LF2);
    TOLVANE_ADD(H);
    TOLVANE_ADD(HL1);
    TOLVANE_ADD(HL2);
    TOLVANE_ADD(RHOL1);
    TOLVANE_ADD(RHOL2);
    TOLVANE_ADD(MWL1);
    TOLVANE_ADD(MWL2);
    TOLVANE_ADD(EFF, "Water equilibrium efficiency");
    TOLVANE_ADD(KLW);
    TOLVANE_ADD(RHOML1);
    TOLVANE_ADD(RHOML2);
    TOLVANE_ADD(L1FACTOR);
    TOLVANE_ADD(L2FACTOR);
    TOLVANE_ADD(ZFACTOR);
    TOLVANE_ADD(DSID);
    TOLVANE_ADD(POLYMERPROP);
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(ZMOMC);
    TOLVANE_ADD(SFLOWC);
    TOLVANE_ADD(SMOMC);
}

void RK_PROPS_LWE::Dims() {
    for (auto* x : {&X1, &X2, &Z}) BindToComponents(*x, *this);
    SFLOWC.SetDim(SEGMENTS);
}

// SEGMENTS is left to the enclosing polymer stream, which assigns it.
void RK_PROPS_LWE::Assignments(tolvane::Assignments& a) {
    a(PROPMODE, (*GLOBALPROPMODE).String());
    AssignFlashOptions(a, *this);
    AssignStateBounds(a, *this);
    for (auto* x : {&X1, &X2, &Z}) AssignEvenFractions(a, *x, Components(*this));
    a(MWL2, (*MWW).v());
    a(EFF.SPEC(), RK_FIXED);
    a(EFF, 1.0);
    a(POLYMERPROP, "No");
    ForceRigorousForPolymers(a, *this);
}

// Nine groups. A WATERID that names no component leaves the water equilibrium without its
// fractions, and an MWW that is not positive divides the free water's density tie by zero or
// gives it a negative weight: either fails the set-up with a message.
void RK_PROPS_LWE::Equations(Model& m) {
    if (!FreeWaterDefined(*this)) return;
    m.fractions("Z", Components(*this), Z);
    const std::string water = WaterId(*this);
    m.eq(*MWW, MWL2);
    CompositionBalance(m, *this);
    EnthalpyBalance(m, *this);
    PhaseFractions(m, *this);
    m.eq("Equilibrium1", X2(water.c_str()), KLW * EFF * X1(water.c_str()));
    PhaseFactorSums(m, *this);
    PhaseFactorConditions(m, *this, kPhaseFactor1);
    WaterOnlyInFreeWater(m, "FW_constraint", Components(*this), water, X2);
    // The free water's properties, the organic molecular weight and both density ties are the
    // rigorous and the polymer method's alike, ahead of their own calls.
    RigorousOrLocal(
        m, *this,
        [&] {
            WaterCall<RKProc_PENTH_MOL_WAT>(m, *this, HL2, kRigWaterEnthalpy, "Rig_enth_mol_liq2");
            WaterCall<RKProc_PDENS_MOL_WAT>(m, *this, RHOL2, kRigWaterDensity, "Rig_dens_mol_liq2");
            MolWeightOf(m, *this, X1, MWL1, kRigMolWeight1, "Rig_molweight1");
            MolarDensityTie(m, "Rig_mole_dens_liq1", RHOML1, MWL1, RHOL1);
            MolarDensityTie(m, "Rig_mole_dens_liq2", RHOML2, *MWW, RHOL2);
            RigorousOrPolymer(
                m, *this,
                [&] {
                    StateCall<RKProc_PENTH_MOL_LIQ>(m, *this, X1, HL1, kRigEnthalpy1, 0, 0,
                                                    "Rig_enth_mol_liq1");
                    StateCall<RKProc_PDENS_MOL_LIQ>(m, *this, X1, RHOL1, kRigDensity1, 0, 0,
                                                    "Rig_dens_mol_liq1");
                    StateCall<RKProc_PKLWVALUES>(m, *this, X1, KLW, kRigKValue, 0, 0,
                                                 "Rig_klwvalues");
                },
                [&] {
                    PolymerCall<RKProc_PENTH_MOL_LIQP>(m, *this, X1, HL1, kPolEnthalpy1);
                    PolymerCall<RKProc_PDENS_MOL_LIQP>(m, *this, X1, RHOL1, kPolDensity1);
                    PolymerCall<RKProc_PKLWVALUESP>(m, *this, X1, KLW, kPolKValue);
                });
        },
        [&] {
            m.call(Procedure<RKProc_PLWE_PAR>(10, ComponentList(),
                                              [&](auto& p) {
                                                  StateArguments(p, *this, X1);
                                                  Arguments(p, LF1, LF2, KLW, HL1, HL2, RHOML1,
                                                            RHOML2, RHOL1, RHOL2, MWL1, DSID);
                                              }),
                   kLocParameters, 1, "Loc_lwe_par");
            LocalLiquidEnthalpy(m, *this, X1, DSID, 1, HL1, kLocEnthalpy1, "Loc_enth_mol_liq1");
            LocalLiquidMassDensity(m, *this, DSID, 1, RHOML1, kLocMassDensity1,
                                   "Loc_dens_mass_liq1");
            LocalMolWeightOf(m, *this, X1, DSID, MWL1, kLocMolWeight1, "Loc_molewt_liq1");
            MolarDensityTie(m, "Loc_mole_dens_liq1", RHOML1, MWL1, RHOL1);
            LocalTemperatureCall<RKProc_PENTH_MOL_WATL>(m, *this, DSID, HL2, kLocWaterEnthalpy,
                                                        "Loc_enth_mol_liq2");
            LocalTemperatureCall<RKProc_PDENS_MASS_WATL>(
                m, *this, DSID, RHOML2, kLocWaterMassDensity, "Loc_dens_mass_liq2");
            MolarDensityTie(m, "Loc_mole_dens_liq2", RHOML2, *MWW, RHOL2);
            LocalTemperatureCall<RKProc_PKLWVALUEL>(m, *this, DSID, KLW, kLocKValue,
                                                    "Loc_klwvalues");
        });
}

// A WATERID that names no component leaves the model without its free water: nothing to start
// or check.
int RK_PROPS_LWE::StartFromRoutine() {
    return Components(*this) >= WaterId(*this).c_str() ? flash::StartTwoLiquids(*this) : -1;
}

// The routine's free water is the model's where the model's K-value is the property method's
// unscaled.
std::string RK_PROPS_LWE::DisagreementWithRoutine() {
    return Components(*this) >= WaterId(*this).c_str()
               ? flash::TwoLiquidsDisagreement(*this, is(POLYMERPROP, "No") && EFF.v() == 1.0)
               : "";
}

TOLVANE_DEFINE_ROOT(PROPS_LWE);

template class RK_ARRAY_I<RK_PROPS_LWE, RK_PROPS_LWE>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_PROPS_LWE, RK_PROPS_LWE>)
