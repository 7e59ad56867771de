/*
 * Looks up a port's component list at each call, for loops over its components and for binding
 * arrays.
 */
#include "ports/port_components.h"

namespace tolvane::ports {

const TXValue& Components(const RK_Containable& port) {
    // Static, since the function returns a reference that outlives the call.
    static const TXValue none = TXValue::StringSet({});
    const RK_COMPONENTLISTNAME* list = port.ComponentList();
    return list ? list->ComponentSet().Value() : none;
}

void BindToComponents(RK_BASE_S& array, const RK_Containable& port) {
    if (RK_COMPONENTLISTNAME* list = port.ComponentList()) array.SetDim(list->ComponentSet());
}

} // namespace tolvane::ports
