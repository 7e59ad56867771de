#pragma once
// The 67 array instances over variable types (array_instances.def), each with its
// external and virtual wrappers, instantiated and exported by array_instances.cpp. Including
// this header gives the declarations; the instances themselves live in the library.
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "types/variables/wrappers.h"

#define RK_ARRAY_INSTANCE(KIND, ELEMENT)                                                           \
    extern template class RK_ARRAY_##KIND<ELEMENT, ELEMENT>;                                       \
    extern template class RK_External<RK_ARRAY_##KIND<ELEMENT, ELEMENT>>;                          \
    extern template class RK_Virtual<RK_ARRAY_##KIND<ELEMENT, ELEMENT>>;
#include "types/variables/array_instances.def"
#undef RK_ARRAY_INSTANCE
