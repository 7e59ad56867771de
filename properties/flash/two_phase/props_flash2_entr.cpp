/*
 * Defines the two-phase flash that carries entropy members beside the usual flash state.
 * Registration, sizing and defaults are set here, and the equations come from the same shared
 * writer as the plain flash, told apart by the first call identifier. Starting values, row state
 * and consistency messages come from the shared vapour-liquid functions, each given the whole
 * model. No default or bound is set directly here for the entropies or their data set numbers.
 */
#include "properties/flash/two_phase/props_flash2_entr.h"

#include "properties/flash/common/flash_assignments.h"
#include "properties/flash/common/flash_start.h"
#include "properties/flash/two_phase/flash2_equations.h"

using namespace tolvane;

namespace {
// The first of the model's call identifiers, apart from the other flash models'.
constexpr int kFlash2EntropyFirstCall = 130301;
} // namespace

// The entropies S, SL and SV are registered after RESID, and the two entropy data sets right after
// DSID. VALIDPHASES comes straight after the options here, where the plain model registers it
// last.
void RK_PROPS_FLASH2_ENTR::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(EFFTYPE, "Efficiency type");
    TOLVANE_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_ADD(PROPDAMPING, "Local property damping flag");
    TOLVANE_ADD(FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash");
    TOLVANE_ADD(VALIDPHASES);
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(X);
    TOLVANE_ADD(Y);
    TOLVANE_ADD(Z);
    TOLVANE_ADD(LF);
    TOLVANE_ADD(VF);
    TOLVANE_ADD(VFR);
    TOLVANE_ADD(H);
    TOLVANE_ADD(HL);
    TOLVANE_ADD(HV);
    TOLVANE_ADD(RHOL);
    TOLVANE_ADD(RHOV);
    TOLVANE_ADD(MWL);
    TOLVANE_ADD(MWV);
    TOLVANE_ADD(EFF, "Component VLE efficiency");
    TOLVANE_ADD(YIN);
    TOLVANE_ADD(RESID);
    TOLVANE_ADD(S);
    TOLVANE_ADD(SL);
    TOLVANE_ADD(SV);
    TOLVANE_ADD(K);
    TOLVANE_ADD(RHOML);
    TOLVANE_ADD(VFACTOR);
    TOLVANE_ADD(LFACTOR);
    TOLVANE_ADD(ZFACTOR);
    TOLVANE_ADD(DSID);
    TOLVANE_ADD(DSID_ENTR_VAP);
    TOLVANE_ADD(DSID_ENTR_LIQ);
    TOLVANE_ADD(POLYMERPROP);
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(ZMOMC);
    TOLVANE_ADD(SFLOWC);
    TOLVANE_ADD(SMOMC);
}

void RK_PROPS_FLASH2_ENTR::Dims() {
    // The entropies are single values, not arrays, so they need no binding; only the per-component
    // arrays are listed.
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&X, &Y, &Z, &EFF, &YIN, &RESID, &K})
        BindToComponents(*a, *this);
    // Sized by the segment set, not by the components.
    SFLOWC.SetDim(SEGMENTS);
}

// As the plain model's, with VALIDPHASES right after the options and YIN fixed rather than
// given 1/n.
void RK_PROPS_FLASH2_ENTR::Assignments(tolvane::Assignments& a) {
    using namespace flash;
    // One reference to the component set serves all the per-component assignments below, so they
    // cover the same components.
    const TXValue& c = Components(*this);
    AssignFlashOptions(a, *this);
    a(VALIDPHASES, "Vapor-Liquid");
    AssignStateBounds(a, *this);
    AssignEvenFractions(a, X, c);
    AssignEvenFractions(a, Y, c);
    AssignEvenFractions(a, Z, c);
    AssignWideVapourFractionBounds(a, VFR);
    // With three components this fixes three efficiencies, each at 1.0.
    AssignFixedEach(a, EFF, 1.0, c);
    // Only the specification of each YIN entry is set, with no number beside it, so this line
    // gives no composition; AssignFixedEach, by contrast, takes a value too.
    a.each(c, [&](const char* i) { a(YIN(i).SPEC(), RK_FIXED); });
    AssignFixedEach(a, RESID, 0.0, c);
    AssignPolymerSegments(a, *this);
    ForceRigorousForPolymers(a, *this);
}

void RK_PROPS_FLASH2_ENTR::Equations(Model& m) {
    // The writer receives this class itself, so it can reach the entropy members as well as those
    // shared with the plain flash.
    flash2::Equations(m, *this, kFlash2EntropyFirstCall);
}

int RK_PROPS_FLASH2_ENTR::StartFromRoutine() {
    return flash::StartVapourLiquid(*this);
}

int RK_PROPS_FLASH2_ENTR::StartFromGiven() {
    return flash::StartVapourLiquidFromGiven(*this);
}

std::optional<double> RK_PROPS_FLASH2_ENTR::GivenTemperature() {
    // The result is optional, so a caller must check that it holds a temperature before using it.
    return flash::VapourLiquidGivenTemperature(*this);
}

void RK_PROPS_FLASH2_ENTR::FindRowState() {
    FoundRowState(flash::VapourLiquidRowState(*this));
}

std::string RK_PROPS_FLASH2_ENTR::DisagreementWithRoutine() {
    return flash::VapourLiquidDisagreement(*this);
}

std::string RK_PROPS_FLASH2_ENTR::RowsCannotHold() {
    return flash::VapourLiquidRowsCannotHold(*this);
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH2_ENTR);
