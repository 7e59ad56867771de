/*
 * Looks up options and component constants by name, searching from the front with ZebCompareCI,
 * and passes list names and members on as user-flagged values. Setting a known name replaces its
 * entry, so each name is held once.
 */
#include "zebexp/components.h"

#include <limits>

const TXValue& RK_ComponentListOptionArray::operator()(const char* name) const {
    // Shared by every lookup that finds nothing, so the returned reference stays valid after the
    // call.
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

RK_ComponentConstants RK_COMPONENTLISTNAME::Constants(const char* component) const {
    for (const auto& [name, constants] : m_constants)
        if (ZebCompareCI(name.c_str(), component) == 0) return constants;
    // NaN marks an unknown component; test for it with std::isnan, since NaN compares unequal even
    // to itself.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    return {none, none};
}

void RK_COMPONENTLISTNAME::SetConstants(const char* component, RK_ComponentConstants constants) {
    const std::string name = component ? component : "";
    for (auto& entry : m_constants)
        if (ZebCompareCI(entry.first.c_str(), name.c_str()) == 0) {
            entry.second = constants;
            return;
        }
    m_constants.emplace_back(name, constants);
}
