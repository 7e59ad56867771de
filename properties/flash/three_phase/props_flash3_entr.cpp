/*
 * Gives the three-phase flash with entropy the same thin methods as the plain model, each passing
 * the whole object to a shared helper. What sets the two apart here is the call table given to the
 * equations, so a change in a helper reaches both.
 */
#include "properties/flash/three_phase/props_flash3_entr.h"

#include "properties/flash/three_phase/flash3_start.h"

#include "properties/flash/three_phase/flash3_members.h"

using namespace tolvane;

void RK_PROPS_FLASH3_ENTR::Members(tolvane::Members& m) {
    flash3::RegisterMembers(m, *this);
}

void RK_PROPS_FLASH3_ENTR::Dims() {
    flash3::BindArrays(*this);
}

void RK_PROPS_FLASH3_ENTR::IndexSets(tolvane::Assignments& a) {
    AssignKeyComponentIndexSet(a, *this);
}

// The plain model's; the entropies and their data sets start from their types' defaults.
void RK_PROPS_FLASH3_ENTR::Assignments(tolvane::Assignments& a) {
    flash3::Assign(a, *this);
}

void RK_PROPS_FLASH3_ENTR::Equations(Model& m) {
    flash3::Equations(m, *this, flash3::kFlash3Entr);
}

int RK_PROPS_FLASH3_ENTR::StartFromRoutine() {
    return flash::StartVapourTwoLiquids(*this);
}

int RK_PROPS_FLASH3_ENTR::StartFromGiven() {
    // T, P and the compositions are this model's own, so no binding check comes first; the
    // external variant returns -1 when its check fails.
    return flash::StartVapourTwoLiquidsFromGiven(*this);
}

std::optional<double> RK_PROPS_FLASH3_ENTR::GivenTemperature() {
    return flash::VapourTwoLiquidsGivenTemperature(*this);
}

void RK_PROPS_FLASH3_ENTR::FindRowState() {
    // The helper only returns the state; FoundRowState has to be given it.
    FoundRowState(flash::VapourTwoLiquidsRowState(*this));
}

std::string RK_PROPS_FLASH3_ENTR::DisagreementWithRoutine() {
    return flash::VapourTwoLiquidsDisagreement(*this, flash::ThreePhaseRowsCannotHold(*this));
}

std::string RK_PROPS_FLASH3_ENTR::RowsCannotHold() {
    return flash::ThreePhaseRowsCannotHold(*this);
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH3_ENTR);
