#include "zebexp/components.h"

const TXValue& RK_ComponentListOptionArray::operator()(const char* name) const {
    static const TXValue empty = TXValue::StringSet({});
    for (const auto& o : m_options)
        if (ZebCompareCI(o.Name(), name) == 0) return o.Value();
    return empty;
}

void RK_ComponentListOptionArray::Set(const char* name, TXValue value) {
    for (auto& o : m_options)
        if (ZebCompareCI(o.Name(), name) == 0) return o.SetValue(std::move(value));
    m_options.emplace_back(name ? name : "", std::move(value));
}

// A list without a name (a model's member list) takes the name its model assigns.
RK_COMPONENTLISTNAME::RK_COMPONENTLISTNAME(const char* name) {
    if (!name || !*name) return;
    RK_Value v(name, RK_Value::kUserFlag);
    Assign(&v);
}

void RK_COMPONENTLISTNAME::SetComponents(const std::vector<std::string>& names) {
    RK_Value v(TXValue::StringSet(names), RK_Value::kUserFlag);
    m_components.Assign(&v);
}
