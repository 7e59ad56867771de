#pragma once
// Numbers that a type's statements keep although nothing of this system stands in their place.
#include "frame/engine/model.h"

namespace tolvane {

// Takes the next `count` condition numbers ("RK_If") without a row of their own, so that the
// conditions after them keep the names the host knows them by. Only inside a group (a `when`, a
// `group` or a loop): at the top level each condition would open a group of its own.
inline void ReserveConditions(Model& m, int count) {
    for (int i = 0; i < count; ++i) m.when(false, [] {});
}

} // namespace tolvane
