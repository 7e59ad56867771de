#pragma once
// Component lists: the ordered component set a container works on, with named options.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/parameters.h"

#include <string>
#include <utility>
#include <vector>

class RK_ComponentListOption {
public:
    RK_ComponentListOption(std::string name, TXValue value)
        : m_name(std::move(name)), m_value(std::move(value)) {}
    const char* Name() const { return m_name.c_str(); }
    const TXValue& Value() const { return m_value; }
    void SetValue(TXValue value) { m_value = std::move(value); }

private:
    std::string m_name;
    TXValue m_value;
};

class RK_ComponentListOptionArray {
public:
    // The option's value; an option the list does not have answers an empty set.
    const TXValue& operator()(const char* name) const;
    void Set(const char* name, TXValue value);

private:
    std::vector<RK_ComponentListOption> m_options;
};

// The host's data of one component: its molar weight and its standard liquid molar volume, each
// not a number where the host has none.
struct RK_ComponentConstants {
    double molarWeight;
    double standardLiquidVolume;
};

// The component list attached to a container; its value is the list's name.
class RK_COMPONENTLISTNAME : public RK_STRINGPARAMETER {
public:
    explicit RK_COMPONENTLISTNAME(const char* name = "");
    static const char* RK_ContainerId() { return "ComponentList"; }

    RK_STRINGSET& ComponentSet() { return m_components; }
    const RK_STRINGSET& ComponentSet() const { return m_components; }
    RK_ComponentListOptionArray& Options() { return m_options; }
    const RK_ComponentListOptionArray& Options() const { return m_options; }
    // Replaces the components (in this order); arrays indexed by the set follow at once.
    void SetComponents(const std::vector<std::string>& names);

    // The host's data of a component of the list (any letter case); both values not a number
    // for a component the host has no data of.
    RK_ComponentConstants Constants(const char* component) const;
    void SetConstants(const char* component, RK_ComponentConstants constants);

private:
    RK_STRINGSET m_components;
    RK_ComponentListOptionArray m_options;
    std::vector<std::pair<std::string, RK_ComponentConstants>> m_constants;
};

#pragma GCC visibility pop
