#pragma once
// The names of an object's registered properties, in registration order.
#include "zebexp/type.h"

#include <string>
#include <vector>

namespace support {

inline std::vector<std::string> PropertyNames(const RK_Containable& object) {
    std::vector<std::string> names;
    for (const RK_Containable* p : object.Properties()) names.emplace_back(p->Name());
    return names;
}

} // namespace support
