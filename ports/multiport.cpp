/*
 * Generates the multiport code of each port type listed in port_types.def by expanding one macro
 * per entry.
 */
#include "ports/multiport.h"

// Each entry instantiates the multiport template and defines the destructors and wrappers of its
// three derived classes. The macro must stand before the include that expands it.
#define RK_PORT_TYPE(NAME)                                                                         \
    template class RK_MULTIPORT<RK_##NAME>;                                                        \
    RK_RK_MI##NAME::~RK_RK_MI##NAME() = default;                                                   \
    RK_RK_MO##NAME::~RK_RK_MO##NAME() = default;                                                   \
    RK_RK_MIO##NAME::~RK_RK_MIO##NAME() = default;                                                 \
    TOLVANE_INSTANTIATE_WRAPPERS(RK_RK_MI##NAME)                                                   \
    TOLVANE_INSTANTIATE_WRAPPERS(RK_RK_MO##NAME)                                                   \
    TOLVANE_INSTANTIATE_WRAPPERS(RK_RK_MIO##NAME)
#include "ports/port_types.def"
#undef RK_PORT_TYPE
