/*
 * Ties the plain three-phase flash to the shared flash code by handing the model itself to
 * helpers. One group declares its members, arrays, index set, assignments and equations; the other
 * finds starts, the row state and any disagreement.
 */
#include "properties/flash/three_phase/props_flash3.h"

#include "properties/flash/three_phase/flash3_start.h"

#include "properties/flash/three_phase/flash3_members.h"

using namespace tolvane;

void RK_PROPS_FLASH3::Members(tolvane::Members& m) {
    flash3::RegisterMembers(m, *this);
}

void RK_PROPS_FLASH3::Dims() {
    flash3::BindArrays(*this);
}

void RK_PROPS_FLASH3::IndexSets(tolvane::Assignments& a) {
    AssignKeyComponentIndexSet(a, *this);
}

// SEGMENTS is left to the enclosing polymer stream, which assigns it.
void RK_PROPS_FLASH3::Assignments(tolvane::Assignments& a) {
    flash3::Assign(a, *this);
}

void RK_PROPS_FLASH3::Equations(Model& m) {
    // kFlash3 selects this model's calls; the entropy model passes kFlash3Entr to the same
    // routine.
    flash3::Equations(m, *this, flash3::kFlash3);
}

int RK_PROPS_FLASH3::StartFromRoutine() {
    return flash::StartVapourTwoLiquids(*this);
}

int RK_PROPS_FLASH3::StartFromGiven() {
    return flash::StartVapourTwoLiquidsFromGiven(*this);
}

std::optional<double> RK_PROPS_FLASH3::GivenTemperature() {
    return flash::VapourTwoLiquidsGivenTemperature(*this);
}

void RK_PROPS_FLASH3::FindRowState() {
    FoundRowState(flash::VapourTwoLiquidsRowState(*this));
}

std::string RK_PROPS_FLASH3::DisagreementWithRoutine() {
    // The row check runs first, because its text is an argument of the comparison.
    return flash::VapourTwoLiquidsDisagreement(*this, flash::ThreePhaseRowsCannotHold(*this));
}

std::string RK_PROPS_FLASH3::RowsCannotHold() {
    return flash::ThreePhaseRowsCannotHold(*this);
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH3);

// Explicit instantiation emits the array of these models in this object file.
template class RK_ARRAY_I<RK_PROPS_FLASH3, RK_PROPS_FLASH3>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_PROPS_FLASH3, RK_PROPS_FLASH3>)
