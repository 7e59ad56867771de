#pragma once

#include "props/component_set.h"
#include "props/phase_properties.h"

#include <span>

// Molar Gibbs energies G = H - T S of the phases (GJ/kmol, on the elements like the enthalpies),
// with their derivatives by T, P and each composition element; the composition derivatives are
// the chemical potentials.
namespace props {

ScalarProperty vapour_gibbs_energy(const ComponentSet& set, double t, double p,
                                   std::span<const double> y);
ScalarProperty liquid_gibbs_energy(const ComponentSet& set, double t, double p,
                                   std::span<const double> x);

} // namespace props
