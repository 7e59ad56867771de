#pragma once

#include "props/routine_support/dispatch.h"

// The polymer forms of the routines: the ordinary routine's arguments with the polymer attributes
// of the mixture inserted at input `first` (by default after the composition, input 2): the zeroth
// moment ZMOMC, the segment flows SFLOWC (one per segment) and the first moment SMOMC. The property
// package has no polymer components, so no chain of the attributes belongs to a component of the
// composition and the properties are those of the ordinary form; the attributes are checked
// (finite, not negative, chains when there are segments) and otherwise pass through.
namespace wyl {

routine::Routine with_polymer_attributes(routine::Routine ordinary, int first = 3);

} // namespace wyl
