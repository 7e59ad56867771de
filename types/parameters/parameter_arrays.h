#pragma once
// The arrays of parameters and sets of parameter_arrays.def with their wrappers, instantiated and
// exported by parameter_arrays.cpp. Everything but the element type is the array template's.
#include "brenik/parameters.h"
#include "types/parameters/option_types.h"
#include "types/variables/arrays.h"

#define RK_PARAMETER_ARRAY(KIND, ELEMENT)                                                          \
    extern template class RK_ARRAY_##KIND<ELEMENT, ELEMENT>;                                       \
    TOLVANE_EXTERN_WRAPPERS(RK_ARRAY_##KIND<ELEMENT, ELEMENT>)
#include "types/parameters/parameter_arrays.def"
#undef RK_PARAMETER_ARRAY
