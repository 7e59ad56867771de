#pragma once
// Arrays whose elements are one structure or sub-model type of the reaction family, with their
// external and virtual wrappers: declared right after the element type, before any member uses
// the array, and instantiated (so exported) once, in the element type's own source.
#include "types/parameters/parameter_type.h"
#include "types/variables/arrays.h"

#define TOLVANE_EXTERN_ARRAY_OF(KIND, T)                                                           \
    extern template class RK_ARRAY_##KIND<T, T>;                                                   \
    TOLVANE_EXTERN_WRAPPERS(RK_ARRAY_##KIND<T, T>)
#define TOLVANE_INSTANTIATE_ARRAY_OF(KIND, T)                                                      \
    template class RK_ARRAY_##KIND<T, T>;                                                          \
    TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_##KIND<T, T>) static_assert(true)
