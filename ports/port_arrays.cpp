/*
 * Emits the port array templates and wrappers that the header declares extern, once for each
 * listed port type.
 */
#include "ports/port_arrays.h"

#define RK_PORT_TYPE(NAME)                                                                         \
    template class RK_ARRAY_S<RK_##NAME, RK_##NAME>;                                               \
    TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_S<RK_##NAME, RK_##NAME>)
#include "ports/port_types.def"
#undef RK_PORT_TYPE
