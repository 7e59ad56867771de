#pragma once
// The names of an object's registered properties, in registration order.
#include "zebexp/type.h"

#include <string>
#include <vector>

namespace port_tests {

inline std::vector<std::string> PropertyNames(const RK_Containable& object) {
    std::vector<std::string> names;
    for (auto* p : object.Properties()) names.push_back(p->Name());
    return names;
}

} // namespace port_tests
