/*
 * Supplies the electrolyte flash model's methods by handing the model itself to the shared eflash
 * functions, which the EXT model calls too, so a change made there reaches both.
 */
#include "properties/electrolyte/props_eflash.h"

#include "properties/electrolyte/eflash_assignments.h"
#include "properties/electrolyte/eflash_equations.h"
#include "properties/electrolyte/eflash_start.h"

using namespace tolvane;

namespace {
// The numbers are matched by position, so their order must stay that of the EXT model's table,
// whose second entry is 0 for a call it never makes.
const eflash::Variant kPlainVariant{{179401208, 179402056, 179402776, 179403272, 179409096,
                                     179411848, 179412672, 179413464, 179414416, 179415240,
                                     179416088, 179416808, 179417304, 179418360, 179421144,
                                     179421976, 179422832, 179423616, 179424496, 179426824,
                                     179427424, 179431152, 179432280, 179434240, 179436616},
                                    true};
} // namespace

void RK_PROPS_EFLASH::Members(tolvane::Members& m) {
    eflash::Register(m, *this);
}

void RK_PROPS_EFLASH::Dims() {
    eflash::Dims(*this);
}

void RK_PROPS_EFLASH::Assignments(tolvane::Assignments& a) {
    eflash::Assignments(a, *this);
}

void RK_PROPS_EFLASH::Equations(Model& m) {
    eflash::Equations(m, *this, kPlainVariant);
}

// Passes the shared routine's result on unchanged; the EXT model first checks its externals and
// answers -1 itself when one fails.
int RK_PROPS_EFLASH::StartFromRoutine() {
    return eflash::StartFromRoutine(*this);
}

std::string RK_PROPS_EFLASH::DisagreementWithRoutine() {
    return eflash::DisagreementWithRoutine(*this);
}

TOLVANE_DEFINE_ROOT(PROPS_EFLASH);

template class RK_ARRAY_I<RK_PROPS_EFLASH, RK_PROPS_EFLASH>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_PROPS_EFLASH, RK_PROPS_EFLASH>)
