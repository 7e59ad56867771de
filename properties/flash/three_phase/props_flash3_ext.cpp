#include "properties/flash/three_phase/props_flash3_ext.h"

#include "properties/flash/three_phase/flash3_start.h"

#include "properties/common/external_types.h"
#include "properties/flash/three_phase/flash3_members.h"

using namespace tolvane;
namespace tolvane::flash3 {
namespace {

// Every external stands for a member of the enclosing model of its own type; else the first
// that does not is reported to the running pass.
bool Bound(RK_PROPS_FLASH3_EXT& f) {
    return ExternalsOfTheirTypes(f.EFFTYPE, f.HL1, f.HL2, f.HV, f.LF1, f.LF2, f.MWV, f.P, f.RHOV,
                                 f.T, f.VF, f.X1, f.X2, f.Y);
}

// The rigorous property method in the variant's order: the locks, the equilibrium of EFFTYPE,
// the vapour's enthalpy and density, each liquid's enthalpy, density and density link, the
// K-values and last the molecular weights.
void ExternalStateRigorousProperties(Model& m, RK_PROPS_FLASH3_EXT& h) {
    const Calls& ids = kFlash3Ext;
    StabilityOrLocks(m, h, ids);
    RigorousEquilibrium(m, h, ids);
    RigorousVapour(m, h, ids);
    EachLiquid(h, [&](const Liquid& l) {
        RigorousLiquid(m, h, l, ids);
        flash::DensityLink(m, l.labels.rigLink, l.RHOML, l.MWL, l.RHOL);
    });
    EachLiquid(h, [&](const Liquid& l) {
        LiquidKValues(m, h, l, ids.rigKValues[l.at()], l.labels.rigKValues);
    });
    MolWeights(
        m, h, [&](const Liquid& l) { return ids.rigMolWeightLiquid[l.at()]; },
        [](const Liquid& l) { return l.labels.rigMolWeight; }, ids.rigMolWeightVapour,
        "Rig_MW_vap");
}

// The flash by a procedure in the variant's order: the phase factors, the flash call, the
// vapour's density, each liquid's density and density link, the molecular weights and the
// K-values.
void ExternalStateProcedureFlash(Model& m, RK_PROPS_FLASH3_EXT& h, flash::FlashBasis basis) {
    const Calls& ids = kFlash3Ext;
    ProcedurePhaseFactors(m, h, ids, basis);
    FlashCalls(m, h, ids, basis);
    VapourDensity(m, h, ids.procVapourDensity, "Proc_dens_mol_vap");
    EachLiquid(h, [&](const Liquid& l) {
        LiquidDensity(m, h, l, ids.procLiquidDensity[l.at()], l.labels.procDensity);
        flash::DensityLink(m, l.labels.procLink, l.RHOML, l.MWL, l.RHOL);
    });
    ProcedureMolWeights(m, h, ids);
    EachLiquid(h, [&](const Liquid& l) {
        LiquidKValues(m, h, l, ids.procKValues[l.at()], l.labels.procKValues);
    });
}

} // namespace
} // namespace tolvane::flash3

void RK_PROPS_FLASH3_EXT::Members(tolvane::Members& m) {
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
    flash3::RegisterMembers(m, *this);
}

// X1, X2 and Y belong to the enclosing model, which sizes them.
void RK_PROPS_FLASH3_EXT::Dims() {
    flash3::BindArrays(*this);
}

void RK_PROPS_FLASH3_EXT::IndexSets(tolvane::Assignments& a) {
    AssignKeyComponentIndexSet(a, *this);
}

// The plain model's options and starts, the bounds going to the enclosing model's T and P; no
// EFFTYPE (the enclosing model's decides), compositions or polymer option. None without the
// enclosing model's members.
void RK_PROPS_FLASH3_EXT::Assignments(tolvane::Assignments& a) {
    if (!flash3::Bound(*this)) return;
    flash3::Assign(a, *this);
}

void RK_PROPS_FLASH3_EXT::Equations(Model& m) {
    if (!flash3::Bound(*this)) return;
    m.fractions("Z", Components(*this), Z);
    flash3::Declare(
        m, *this, flash3::kFlash3Ext, [&] { flash3::ExternalStateRigorousProperties(m, *this); },
        [&](flash::FlashBasis basis) { flash3::ExternalStateProcedureFlash(m, *this, basis); });
}

int RK_PROPS_FLASH3_EXT::StartFromRoutine() {
    return flash3::Bound(*this) ? flash::StartVapourTwoLiquids(*this) : -1;
}

int RK_PROPS_FLASH3_EXT::StartFromGiven() {
    return flash3::Bound(*this) ? flash::StartVapourTwoLiquidsFromGiven(*this) : -1;
}

std::optional<double> RK_PROPS_FLASH3_EXT::GivenTemperature() {
    return flash3::Bound(*this) ? flash::VapourTwoLiquidsGivenTemperature(*this) : std::nullopt;
}

void RK_PROPS_FLASH3_EXT::FindRowState() {
    if (flash3::Bound(*this)) FoundRowState(flash::VapourTwoLiquidsRowState(*this));
}

std::string RK_PROPS_FLASH3_EXT::DisagreementWithRoutine() {
    return flash3::Bound(*this)
               ? flash::VapourTwoLiquidsDisagreement(*this, flash::ThreePhaseRowsCannotHold(*this))
               : "";
}

std::string RK_PROPS_FLASH3_EXT::RowsCannotHold() {
    return flash3::Bound(*this) ? flash::ThreePhaseRowsCannotHold(*this) : "";
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH3_EXT);
