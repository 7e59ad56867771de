// The component list of the routine call in progress, and the C entry points through which the
// routines read it.
#include "zebexp/components.h"
#include "zebexp/procedures.h"

#include <vector>

namespace {

// Each call pushes its list here and pops it at its end, so the entry points below read the list
// of the innermost call, and an outer call's list is current again once a nested one ends. The
// stack holds bare pointers and owns no list: a list must outlive its entry.
std::vector<RK_COMPONENTLISTNAME*>& Active() {
    static std::vector<RK_COMPONENTLISTNAME*> lists;
    return lists;
}

RK_COMPONENTLISTNAME* Current() {
    return Active().empty() ? nullptr : Active().back();
}

// A plain string reads as a single element at k = 0; an integer set has no texts to point to and
// gives null.
const char* OptionElement(const TXValue& value, int k) {
    if (!value.IsSet()) return k == 0 ? value.c_str() : nullptr;
    if (value.kind() == TXValue::Kind::IntegerSet) return nullptr;
    return k >= 0 && k < value.SetSize() ? value.Strings()[k].c_str() : nullptr;
}

} // namespace

namespace zeb {

void BeginPropertiesCall(RK_COMPONENTLISTNAME* list) {
    Active().push_back(list);
}

// Only the top entry can go: ending a list that is not on top leaves the stack as it is.
void EndPropertiesCall(RK_COMPONENTLISTNAME* list) {
    if (!Active().empty() && Active().back() == list) Active().pop_back();
}

} // namespace zeb

extern "C" {

int RK_ActiveComponentCount(void) {
    const RK_COMPONENTLISTNAME* list = Current();
    return list ? list->ComponentSet().Size() : 0;
}

const char* RK_ActiveComponentName(int i) {
    const RK_COMPONENTLISTNAME* list = Current();
    if (!list || i < 0 || i >= list->ComponentSet().Size()) return nullptr;
    return list->ComponentSet().Value().Strings()[i].c_str();
}

const char* RK_ActiveComponentListName(void) {
    const RK_COMPONENTLISTNAME* list = Current();
    return list ? list->String() : nullptr;
}

// Agrees with OptionElement: a string counts as 1, even when empty, and an integer set as 0.
int RK_ActiveOptionCount(const char* option) {
    const RK_COMPONENTLISTNAME* list = Current();
    if (!list || !option) return 0;
    const TXValue& value = list->Options()(option);
    if (!value.IsSet()) return 1;
    return value.kind() == TXValue::Kind::StringSet ? value.SetSize() : 0;
}

const char* RK_ActiveOptionElement(const char* option, int k) {
    const RK_COMPONENTLISTNAME* list = Current();
    if (!list || !option) return nullptr;
    return OptionElement(list->Options()(option), k);
}

} // extern "C"
