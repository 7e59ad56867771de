// The 67 array instances over variable types, with their wrappers.
#include "types/variables/array_instances.h"

// A row with S and RK_K_VALUE would instantiate RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> and its two
// wrappers; repeating the element satisfies the template's same-type assertion.
#define RK_ARRAY_INSTANCE(KIND, ELEMENT)                                                           \
    template class RK_ARRAY_##KIND<ELEMENT, ELEMENT>;                                              \
    template class RK_External<RK_ARRAY_##KIND<ELEMENT, ELEMENT>>;                                 \
    template class RK_Virtual<RK_ARRAY_##KIND<ELEMENT, ELEMENT>>;
#include "types/variables/array_instances.def"
#undef RK_ARRAY_INSTANCE
