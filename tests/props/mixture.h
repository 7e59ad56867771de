#pragma once
// A mixture the flash tests start from: its components, their overall fractions and a state
// (degrees C, bar) in the region the test needs.
#include "props/component_set.h"

#include <string_view>
#include <vector>

namespace props {

struct Mixture {
    std::vector<std::string_view> names;
    std::vector<double> z;
    double t, p;
};

inline ComponentSet set_of(const Mixture& m) {
    return ComponentSet::resolve(m.names).value();
}

} // namespace props
