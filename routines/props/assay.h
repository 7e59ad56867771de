#pragma once

#include "props/component_set.h"
#include "props/result.h"

#include <span>
#include <vector>

// Petroleum-assay properties of a mixture of the package's components, from its mole fractions
// (normalised here; they must not be negative and must not all be zero). Temperatures in C,
// pressures in bar, like the rest of the package.
namespace props {

// Specific gravity at 60 F against water at 60 F, the liquid an ideal mixture of the components'
// saturated (Rackett) volumes.
Result<double> specific_gravity(const ComponentSet& set, std::span<const double> z);
// Watson characterisation factor.
Result<double> watson_k(const ComponentSet& set, std::span<const double> z);
// Calculated cetane index.
Result<double> cetane_index(const ComponentSet& set, std::span<const double> z);
// Reid vapour pressure, bar.
Result<double> reid_vapour_pressure(const ComponentSet& set, std::span<const double> z);
// ASTM D86 temperature at a liquid volume percentage distilled (0 to 100).
Result<double> d86_temperature(const ComponentSet& set, std::span<const double> z, double percent);
// ASTM D1160 temperature at a pressure and a liquid volume percentage distilled.
Result<double> d1160_temperature(const ComponentSet& set, std::span<const double> z, double p,
                                 double percent);
// Liquid volume fraction of each component at a temperature.
Result<std::vector<double>> liquid_volume_fractions(const ComponentSet& set,
                                                    std::span<const double> z, double t);

} // namespace props
