#pragma once

#include "props/component_set.h"
#include "props/phase_properties.h"

#include <span>

// Molar heat capacities (kJ/kmol/K) of the phase model, with their derivatives by T, P and each
// composition element. Cp is dH/dT at constant P and composition, so the composition derivatives
// are the partial molar heat capacities. The vapour is an ideal gas (Cv = Cp - R); the liquid
// holds no volume in its Gibbs energy, so it neither expands nor compresses and Cv = Cp.
namespace props {

ScalarProperty vapour_heat_capacity(const ComponentSet& set, double t, double p,
                                    std::span<const double> y);
ScalarProperty liquid_heat_capacity(const ComponentSet& set, double t, double p,
                                    std::span<const double> x);
ScalarProperty vapour_heat_capacity_cv(const ComponentSet& set, double t, double p,
                                       std::span<const double> y);
ScalarProperty liquid_heat_capacity_cv(const ComponentSet& set, double t, double p,
                                       std::span<const double> x);

} // namespace props
