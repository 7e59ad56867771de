/*
 * Both functions ask the holder for its component list afresh on every call.
 */
#include "frame/vocabulary/components.h"

namespace tolvane {

const TXValue& Components(const RK_Containable& holder) {
    // Static, since the returned reference must outlive the call.
    static const TXValue none = TXValue::StringSet({});
    const RK_COMPONENTLISTNAME* list = holder.ComponentList();
    return list ? list->ComponentSet().Value() : none;
}

void BindToComponents(RK_BASE_S& array, const RK_Containable& holder) {
    if (RK_COMPONENTLISTNAME* list = holder.ComponentList()) array.SetDim(list->ComponentSet());
}

} // namespace tolvane
