// The arrays of parameters and sets with their wrappers.
#include "types/parameters/parameter_arrays.h"

#define RK_PARAMETER_ARRAY(KIND, ELEMENT)                                                          \
    template class RK_ARRAY_##KIND<ELEMENT, ELEMENT>;                                              \
    TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_##KIND<ELEMENT, ELEMENT>)
#include "types/parameters/parameter_arrays.def"
#undef RK_PARAMETER_ARRAY
