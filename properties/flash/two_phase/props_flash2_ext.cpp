#include "properties/flash/two_phase/props_flash2_ext.h"

#include "properties/common/external_types.h"
#include "properties/flash/common/flash_assignments.h"
#include "properties/flash/common/flash_start.h"
#include "properties/flash/two_phase/flash2_equations.h"

using namespace tolvane;

namespace {
// The first of the variant's call identifiers, apart from the plain model's.
constexpr int kFlash2ExternalFirstCall = 130201;

// Every external stands for a member of the enclosing model of its own type; else the first
// that does not is reported to the running pass.
bool Bound(RK_PROPS_FLASH2_EXT& f) {
    return ExternalsOfTheirTypes(f.EFFTYPE, f.HL, f.HV, f.LF, f.MWV, f.P, f.RHOV, f.T, f.VF, f.X,
                                 f.Y);
}
} // namespace

void RK_PROPS_FLASH2_EXT::Members(tolvane::Members& m) {
    TOLVANE_ADD(EFFTYPE);
    TOLVANE_ADD(HL);
    TOLVANE_ADD(HV);
    TOLVANE_ADD(LF);
    TOLVANE_ADD(MWV);
    TOLVANE_ADD(P);
    TOLVANE_ADD(RHOV);
    TOLVANE_ADD(T);
    TOLVANE_ADD(VF);
    TOLVANE_ADD(X);
    TOLVANE_ADD(Y);
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_ADD(PROPDAMPING, "Local property damping flag");
    TOLVANE_ADD(FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash");
    TOLVANE_ADD(VALIDPHASES);
    TOLVANE_ADD(Z);
    TOLVANE_ADD(VFR);
    TOLVANE_ADD(H);
    TOLVANE_ADD(RHOL);
    TOLVANE_ADD(MWL);
    TOLVANE_ADD(EFF, "Component VLE efficiency");
    TOLVANE_ADD(YIN);
    TOLVANE_ADD(RESID);
    TOLVANE_ADD(K);
    TOLVANE_ADD(RHOML);
    TOLVANE_ADD(VFACTOR);
    TOLVANE_ADD(LFACTOR);
    TOLVANE_ADD(ZFACTOR);
    TOLVANE_ADD(DSID);
    TOLVANE_ADD(POLYMERPROP);
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(ZMOMC);
    TOLVANE_ADD(SFLOWC);
    TOLVANE_ADD(SMOMC);
}

// X and Y belong to the enclosing model, which sizes them.
void RK_PROPS_FLASH2_EXT::Dims() {
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&Z, &EFF, &YIN, &RESID, &K})
        BindToComponents(*a, *this);
    SFLOWC.SetDim(SEGMENTS);
}

// The plain model's assignments without EFFTYPE and the even compositions, the bounds going to
// the enclosing model's T and P; none without them.
void RK_PROPS_FLASH2_EXT::Assignments(tolvane::Assignments& a) {
    using namespace flash;
    if (!Bound(*this)) return;
    const TXValue& c = Components(*this);
    AssignFlashOptions(a, *this);
    a(VALIDPHASES, "Vapor-Liquid");
    AssignStateBounds(a, *this);
    AssignWideVapourFractionBounds(a, VFR);
    AssignFixedEach(a, EFF, 1.0, c);
    AssignFixedEach(a, RESID, 0.0, c);
    AssignPolymerSegments(a, *this);
    ForceRigorousForPolymers(a, *this);
}

void RK_PROPS_FLASH2_EXT::Equations(Model& m) {
    if (Bound(*this)) flash2::Equations(m, *this, kFlash2ExternalFirstCall);
}

int RK_PROPS_FLASH2_EXT::StartFromRoutine() {
    return Bound(*this) ? flash::StartVapourLiquid(*this) : -1;
}

int RK_PROPS_FLASH2_EXT::StartFromGiven() {
    return Bound(*this) ? flash::StartVapourLiquidFromGiven(*this) : -1;
}

std::optional<double> RK_PROPS_FLASH2_EXT::GivenTemperature() {
    return Bound(*this) ? flash::VapourLiquidGivenTemperature(*this) : std::nullopt;
}

void RK_PROPS_FLASH2_EXT::FindRowState() {
    if (Bound(*this)) FoundRowState(flash::VapourLiquidRowState(*this));
}

std::string RK_PROPS_FLASH2_EXT::DisagreementWithRoutine() {
    return Bound(*this) ? flash::VapourLiquidDisagreement(*this) : "";
}

std::string RK_PROPS_FLASH2_EXT::RowsCannotHold() {
    return Bound(*this) ? flash::VapourLiquidRowsCannotHold(*this) : "";
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH2_EXT);
