#pragma once
// The four-phase polymer flash's check of its externals, which its assignments and its set-up
// make before they read them.
#include "properties/common/external_types.h"
#include "properties/flash/four_phase/props_flash4.h"

namespace tolvane::flash4 {

// Every external stands for a member of the enclosing model of its own type; else the first
// that does not is reported to the running pass.
inline bool Bound(RK_PROPS_FLASH4& f) {
#define TOLVANE_FLASH4_BOUND(TYPE, NAME) &&ExternalsOfTheirTypes(f.NAME)
    return true TOLVANE_FLASH4_STATE(TOLVANE_FLASH4_BOUND);
#undef TOLVANE_FLASH4_BOUND
}

} // namespace tolvane::flash4
