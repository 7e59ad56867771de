#pragma once

#include "props/component_set.h"
#include "props/three_phase_flash.h"

#include <string>
#include <vector>

namespace routine {

// How a second liquid is told from the first: the method "Density" or "Key components", the
// latter with the names of the key components (blank names passed over). Fails on an unknown
// method, an unknown component or a key-component method without keys.
props::LiquidSplit liquid_identification(const std::string& method,
                                         const std::vector<std::string>& keys,
                                         const props::ComponentSet& set);

} // namespace routine
