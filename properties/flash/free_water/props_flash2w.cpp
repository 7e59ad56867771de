/*
 * Ties the plain free-water flash model to shared templates, each method passing the model itself
 * so that they work on its own members. Registration, array sizes, assignments and equations come
 * from the flash2w templates, the equations with the call table kFlash2W. Starts, the given
 * temperature, the row state and the checks come from helpers for a vapour with two liquids.
 */
#include "properties/flash/free_water/props_flash2w.h"

#include "properties/flash/three_phase/flash3_start.h"

#include "properties/flash/free_water/flash2w_assignments.h"
#include "properties/flash/free_water/flash2w_members.h"

using namespace tolvane;

void RK_PROPS_FLASH2W::Members(tolvane::Members& m) {
    flash2w::RegisterMembers(m, *this);
}

void RK_PROPS_FLASH2W::Dims() {
    flash2w::BindArrays(*this);
}

// SEGMENTS is left to the enclosing polymer stream, which assigns it.
void RK_PROPS_FLASH2W::Assignments(tolvane::Assignments& a) {
    flash2w::Assign(a, *this);
}

void RK_PROPS_FLASH2W::Equations(Model& m) {
    flash2w::Equations(m, *this, flash2w::kFlash2W);
}

int RK_PROPS_FLASH2W::StartFromRoutine() {
    return flash::StartVapourTwoLiquids(*this);
}

int RK_PROPS_FLASH2W::StartFromGiven() {
    return flash::StartVapourTwoLiquidsFromGiven(*this);
}

std::optional<double> RK_PROPS_FLASH2W::GivenTemperature() {
    return flash::VapourTwoLiquidsGivenTemperature(*this);
}

void RK_PROPS_FLASH2W::FindRowState() {
    FoundRowState(flash::VapourTwoLiquidsRowState(*this));
}

// The free-water reason is worked out before the comparison runs and is handed to it as an
// argument.
std::string RK_PROPS_FLASH2W::DisagreementWithRoutine() {
    return flash::VapourTwoLiquidsDisagreement(*this, flash::FreeWaterRowsCannotHold(*this));
}

std::string RK_PROPS_FLASH2W::RowsCannotHold() {
    return flash::FreeWaterRowsCannotHold(*this);
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH2W);

template class RK_ARRAY_I<RK_PROPS_FLASH2W, RK_PROPS_FLASH2W>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_PROPS_FLASH2W, RK_PROPS_FLASH2W>)
