#pragma once
// References to the global structures of the reaction family: the shared reference template, and
// the reaction family's typed arrays that the structures declaring references use.
#include "kinetics/structures/typed_arrays.h"
#include "types/parameters/global_structure_ref.h"

namespace tolvane::kinetics {
using tolvane::Resolve;
} // namespace tolvane::kinetics
