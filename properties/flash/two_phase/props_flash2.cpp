/*
 * Defines a two-phase flash model as a thin shell over shared flash code. The model registers its
 * members, sizes its arrays and sets defaults and bounds, then passes itself whole to the shared
 * equation writer with its own first call identifier. The starting, row-state and checking methods
 * likewise hand the model to the shared vapour-liquid functions, so a change to flash behaviour
 * belongs there, while a change to defaults or sizes belongs here.
 */
#include "properties/flash/two_phase/props_flash2.h"

#include "properties/flash/common/flash_assignments.h"
#include "properties/flash/common/flash_start.h"
#include "properties/flash/two_phase/flash2_equations.h"

using namespace tolvane;

namespace {
// The first of the model's call identifiers.
constexpr int kFlash2FirstCall = 130101;
} // namespace

void RK_PROPS_FLASH2::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(EFFTYPE, "Efficiency type");
    TOLVANE_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_ADD(PROPDAMPING, "Local property damping flag");
    TOLVANE_ADD(FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash");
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
    TOLVANE_ADD(VALIDPHASES);
}

void RK_PROPS_FLASH2::Dims() {
    // These seven arrays run over the component set; the pointer list lets arrays of different
    // element types share one loop.
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&X, &Y, &Z, &EFF, &YIN, &RESID, &K})
        BindToComponents(*a, *this);
    // The segment flows follow SEGMENTS instead, so their size is independent of the number of
    // components.
    SFLOWC.SetDim(SEGMENTS);
}

void RK_PROPS_FLASH2::Assignments(tolvane::Assignments& a) {
    using namespace flash;
    const TXValue& c = Components(*this);
    AssignFlashOptions(a, *this);
    AssignStateBounds(a, *this);
    // An even fraction is 1/n: with four components each entry gets 0.25, so the composition sums
    // to one.
    AssignEvenFractions(a, X, c);
    AssignEvenFractions(a, Y, c);
    AssignEvenFractions(a, Z, c);
    AssignWideVapourFractionBounds(a, VFR);
    // Efficiencies are fixed at 1.0 and RESID at 0.0 for each component.
    AssignFixedEach(a, EFF, 1.0, c);
    AssignEvenFractions(a, YIN, c);
    AssignFixedEach(a, RESID, 0.0, c);
    AssignPolymerSegments(a, *this);
    a(VALIDPHASES, "Vapor-Liquid");
    ForceRigorousForPolymers(a, *this);
}

void RK_PROPS_FLASH2::Equations(Model& m) {
    // The entropy variant starts its identifiers at 130301, 200 above this model's 130101, which
    // keeps the two models' calls apart.
    flash2::Equations(m, *this, kFlash2FirstCall);
}

int RK_PROPS_FLASH2::StartFromRoutine() {
    return flash::StartVapourLiquid(*this);
}

int RK_PROPS_FLASH2::StartFromGiven() {
    return flash::StartVapourLiquidFromGiven(*this);
}

std::optional<double> RK_PROPS_FLASH2::GivenTemperature() {
    return flash::VapourLiquidGivenTemperature(*this);
}

void RK_PROPS_FLASH2::FindRowState() {
    // The row state is not returned; it is passed on through FoundRowState.
    FoundRowState(flash::VapourLiquidRowState(*this));
}

std::string RK_PROPS_FLASH2::DisagreementWithRoutine() {
    return flash::VapourLiquidDisagreement(*this);
}

std::string RK_PROPS_FLASH2::RowsCannotHold() {
    return flash::VapourLiquidRowsCannotHold(*this);
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH2);

template class RK_ARRAY_I<RK_PROPS_FLASH2, RK_PROPS_FLASH2>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_PROPS_FLASH2, RK_PROPS_FLASH2>)
