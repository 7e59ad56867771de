#include "properties/flash/free_water/props_flash2w_ext.h"

#include "properties/flash/three_phase/flash3_start.h"

#include "properties/common/external_types.h"
#include "properties/flash/free_water/flash2w_assignments.h"

using namespace tolvane;
namespace tolvane::flash2w {
namespace {

// Every external stands for a member of the enclosing model of its own type; else the first
// that does not is reported to the running pass.
bool Bound(RK_PROPS_FLASH2W_EXT& f) {
    return ExternalsOfTheirTypes(f.EFFTYPE, f.HL1, f.HL2, f.HV, f.LF1, f.LF2, f.MWV, f.P, f.RHOV,
                                 f.T, f.VF, f.X1, f.X2, f.Y);
}

// The rigorous property method in the variant's order: the equilibrium of EFFTYPE first, then
// the densities of the vapour, liquid 1 and the free water, the density links, the molecular
// weights, the enthalpies of the three phases and the K-values.
void ExternalStateRigorousProperties(Model& m, RK_PROPS_FLASH2W_EXT& h, const std::string& water) {
    const Calls& ids = kFlash2WExt;
    auto& X1 = *h.X1;
    auto& Y = *h.Y;
    RigorousEquilibrium(m, h, ids, water);
    StateCall<RKProc_PDENS_MOL_VAP>(m, h, Y, *h.RHOV, ids.rigVapourDensity, 0, 0,
                                    "Rig_dens_mol_vap");
    StateCall<RKProc_PDENS_MOL_LIQ>(m, h, X1, h.RHOL1, ids.rigLiquid1Density, 0, 0,
                                    "Rig_dens_mol_liq1");
    WaterCall<RKProc_PDENS_MOL_WAT>(m, h, h.RHOL2, ids.rigWaterDensity, "Rig_dens_mol_liq2");
    flash::DensityLink(m, "Rig_mole_dens_liq1", h.RHOML1, h.MWL1, h.RHOL1);
    flash::DensityLink(m, "Rig_mole_dens_liq2", h.RHOML2, *h.MWW, h.RHOL2);
    MolWeightOf(m, h, X1, h.MWL1, ids.rigMolWeightLiquid1, "Rig_MW_liq1",
                flash::PhaseMolWeightMode(h));
    MolWeightOf(m, h, Y, *h.MWV, ids.rigMolWeightVapour, "Rig_MW_vap",
                flash::PhaseMolWeightMode(h));
    StateCall<RKProc_PENTH_MOL_VAP>(m, h, Y, *h.HV, ids.rigVapourEnthalpy, 0, 0,
                                    "Rig_enth_mol_vap");
    StateCall<RKProc_PENTH_MOL_LIQ>(m, h, X1, *h.HL1, ids.rigLiquid1Enthalpy, 0, 0,
                                    "Rig_enth_mol_liq1");
    WaterCall<RKProc_PENTH_MOL_WAT>(m, h, *h.HL2, ids.rigWaterEnthalpy, "Rig_enth_mol_liq2");
    flash::KValues(m, h, X1, Y, h.K1, ids.rigKValues1, "Rig_kvalues1");
    WaterKValues<false>(m, h, ids.rigKValues2, "Rig_kvalues2");
}

// The flash by a procedure in the variant's order: the phase factors, the flash call, the
// densities of the vapour, liquid 1 and the free water, the density links, the molecular
// weights and the K-values.
void ExternalStateProcedureFlash(Model& m, RK_PROPS_FLASH2W_EXT& h, flash::FlashBasis basis) {
    const Calls& ids = kFlash2WExt;
    auto& X1 = *h.X1;
    auto& Y = *h.Y;
    FreeWaterProcedurePhaseFactors(m, h, ids.procPhaseFactors, basis);
    FlashCalls(m, h, ids, basis);
    StateCall<RKProc_PDENS_MOL_VAP>(m, h, Y, *h.RHOV, ids.procVapourDensity, 0, 0,
                                    "Proc_dens_mol_vap");
    StateCall<RKProc_PDENS_MOL_LIQ>(m, h, X1, h.RHOL1, ids.procLiquid1Density, 0, 0,
                                    "Proc_dens_mol_liq1");
    WaterCall<RKProc_PDENS_MOL_WAT>(m, h, h.RHOL2, ids.procWaterDensity, "Proc_dens_mol_liq2");
    flash::DensityLink(m, "Proc_mole_dens_liq1", h.RHOML1, h.MWL1, h.RHOL1);
    flash::DensityLink(m, "Proc_mole_dens_liq2", h.RHOML2, *h.MWW, h.RHOL2);
    MolWeightOf(m, h, X1, h.MWL1, ids.procMolWeightLiquid1, "Proc_MW_liq1");
    MolWeightOf(m, h, Y, *h.MWV, ids.procMolWeightVapour, "Proc_MW_vap");
    flash::KValues(m, h, X1, Y, h.K1, ids.procKValues1, "Proc_kvalues1");
    WaterKValues<false>(m, h, ids.procKValues2, "Proc_kvalues2");
}

} // namespace
} // namespace tolvane::flash2w

void RK_PROPS_FLASH2W_EXT::Members(tolvane::Members& m) {
    TOLVANE_ADD(EFFTYPE);
    TOLVANE_ADD(HL1);
    TOLVANE_ADD(HL2);
    TOLVANE_ADD(HV);
    TOLVANE_ADD(LF1);
    TOLVANE_ADD(LF2);
    TOLVANE_ADD(MWV);
    TOLVANE_ADD(P);
    TOLVANE_ADD(RHOV);
    TOLVANE_ADD(T);
    TOLVANE_ADD(VF);
    TOLVANE_ADD(X1);
    TOLVANE_ADD(X2);
    TOLVANE_ADD(Y);
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_ADD(RIGOR);
    TOLVANE_ADD(PROPDAMPING, "Local property damping flag");
    TOLVANE_ADD(FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash");
    TOLVANE_ADD(Z);
    TOLVANE_ADD(VFR);
    TOLVANE_ADD(H);
    TOLVANE_ADD(RHOL1);
    TOLVANE_ADD(RHOL2);
    TOLVANE_ADD(MWL1);
    TOLVANE_ADD(MWL2);
    TOLVANE_ADD(EFF1, "Liquid 1 component efficiency");
    TOLVANE_ADD(EFF2, "Liquid 2 component efficiency");
    TOLVANE_ADD(YIN);
    TOLVANE_ADD(RESID);
    TOLVANE_ADD(K1);
    TOLVANE_ADD(K1W);
    TOLVANE_ADD(K2W);
    TOLVANE_ADD(RHOML1);
    TOLVANE_ADD(RHOML2);
    TOLVANE_ADD(VFACTOR);
    TOLVANE_ADD(L1FACTOR);
    TOLVANE_ADD(L2FACTOR);
    TOLVANE_ADD(ZFACTOR);
    TOLVANE_ADD(DSID);
}

// X1, X2 and Y belong to the enclosing model, which sizes them.
void RK_PROPS_FLASH2W_EXT::Dims() {
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&Z, &EFF1, &YIN, &RESID, &K1})
        BindToComponents(*a, *this);
}

// The plain model's options and starts, the bounds going to the enclosing model's T and P; no
// EFFTYPE (the enclosing model's decides), compositions or polymer option. None without the
// enclosing model's members.
void RK_PROPS_FLASH2W_EXT::Assignments(tolvane::Assignments& a) {
    if (!flash2w::Bound(*this)) return;
    flash2w::AssignOptions(a, *this);
    AssignStateBounds(a, *this);
    flash2w::AssignFreeWaterStarts(a, *this);
}

void RK_PROPS_FLASH2W_EXT::Equations(Model& m) {
    if (!flash2w::Bound(*this)) return;
    m.fractions("Z", Components(*this), Z);
    flash2w::Declare(
        m, *this, flash2w::kFlash2WExt,
        [&](const std::string& water) {
            flash2w::ExternalStateRigorousProperties(m, *this, water);
        },
        [&](flash::FlashBasis basis) { flash2w::ExternalStateProcedureFlash(m, *this, basis); });
}

int RK_PROPS_FLASH2W_EXT::StartFromRoutine() {
    return flash2w::Bound(*this) ? flash::StartVapourTwoLiquids(*this) : -1;
}

int RK_PROPS_FLASH2W_EXT::StartFromGiven() {
    return flash2w::Bound(*this) ? flash::StartVapourTwoLiquidsFromGiven(*this) : -1;
}

std::optional<double> RK_PROPS_FLASH2W_EXT::GivenTemperature() {
    return flash2w::Bound(*this) ? flash::VapourTwoLiquidsGivenTemperature(*this) : std::nullopt;
}

void RK_PROPS_FLASH2W_EXT::FindRowState() {
    if (flash2w::Bound(*this)) FoundRowState(flash::VapourTwoLiquidsRowState(*this));
}

std::string RK_PROPS_FLASH2W_EXT::DisagreementWithRoutine() {
    return flash2w::Bound(*this)
               ? flash::VapourTwoLiquidsDisagreement(*this, flash::FreeWaterRowsCannotHold(*this))
               : "";
}

std::string RK_PROPS_FLASH2W_EXT::RowsCannotHold() {
    return flash2w::Bound(*this) ? flash::FreeWaterRowsCannotHold(*this) : "";
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH2W_EXT);
