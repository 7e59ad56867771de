#pragma once
// The arrays of ports, RK_ARRAY_S<P, P> for each port type P of port_types.def, with their
// external and virtual wrappers. Every element is a complete port, made by the array's
// NewElement with initialisation on, so that it registers its own properties.
#include "ports/port_types.h"
#include "types/parameters/parameter_type.h"
#include "types/variables/arrays.h"

#define RK_PORT_TYPE(NAME)                                                                         \
    extern template class RK_ARRAY_S<RK_##NAME, RK_##NAME>;                                        \
    TOLVANE_EXTERN_WRAPPERS(RK_ARRAY_S<RK_##NAME, RK_##NAME>)
#include "ports/port_types.def"
#undef RK_PORT_TYPE
