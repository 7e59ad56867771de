/*
 * Runs the free-water flash with entropies through the same flash2w and two-liquid templates as
 * the plain model, each method passing the model itself. Registration adds the entropy members,
 * and the equations take their call identifiers from kFlash2WEntr. A change to a shared template
 * therefore reaches both models.
 */
#include "properties/flash/free_water/props_flash2w_entr.h"

#include "properties/flash/three_phase/flash3_start.h"

#include "properties/flash/free_water/flash2w_assignments.h"
#include "properties/flash/free_water/flash2w_members.h"

using namespace tolvane;

// kWithEntropy must hold for this class, since only those branches of the template register the
// entropies and the DSID_ENTR data sets.
void RK_PROPS_FLASH2W_ENTR::Members(tolvane::Members& m) {
    flash2w::RegisterMembers(m, *this);
}

void RK_PROPS_FLASH2W_ENTR::Dims() {
    flash2w::BindArrays(*this);
}

// The plain model's; the entropies start from their types' defaults.
void RK_PROPS_FLASH2W_ENTR::Assignments(tolvane::Assignments& a) {
    flash2w::Assign(a, *this);
}

void RK_PROPS_FLASH2W_ENTR::Equations(Model& m) {
    flash2w::Equations(m, *this, flash2w::kFlash2WEntr);
}

int RK_PROPS_FLASH2W_ENTR::StartFromRoutine() {
    return flash::StartVapourTwoLiquids(*this);
}

int RK_PROPS_FLASH2W_ENTR::StartFromGiven() {
    return flash::StartVapourTwoLiquidsFromGiven(*this);
}

std::optional<double> RK_PROPS_FLASH2W_ENTR::GivenTemperature() {
    return flash::VapourTwoLiquidsGivenTemperature(*this);
}

void RK_PROPS_FLASH2W_ENTR::FindRowState() {
    FoundRowState(flash::VapourTwoLiquidsRowState(*this));
}

std::string RK_PROPS_FLASH2W_ENTR::DisagreementWithRoutine() {
    return flash::VapourTwoLiquidsDisagreement(*this, flash::FreeWaterRowsCannotHold(*this));
}

std::string RK_PROPS_FLASH2W_ENTR::RowsCannotHold() {
    return flash::FreeWaterRowsCannotHold(*this);
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH2W_ENTR);
