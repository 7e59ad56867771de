#pragma once

#include "props/component_set.h"

#include <span>
#include <string>
#include <vector>

// The phase model. Vapour: ideal gas. Liquid: fugacity x_i gamma_i Psat_i, gamma from NRTL, no
// Poynting correction. Every liquid property derives from that one Gibbs energy, so that
// - the pure-component vapour minus liquid enthalpy is the Clausius-Clapeyron heat of
//   vaporisation of the Psat correlation, exactly;
// - the liquid excess enthalpy is -R T^2 d(G^E/RT)/dT of the activity model, exactly;
// - K-values, enthalpies and entropies satisfy dH = T dS at constant P and composition.
// Liquid densities come from a separate correlation (the model's liquid has no volume in its
// Gibbs energy, which is what neglecting the Poynting correction means).
//
// Temperatures in C, pressures in bar. Compositions are used as given, not normalised: H, S, V
// (and so 1/density) and the molecular weight are homogeneous of degree one in them, so their
// composition derivatives are partial molar properties; gamma, K and phi are of degree zero.
// Zero fractions contribute nothing to the entropy of mixing.
namespace props {

// A scalar property with its derivatives by T, P and each composition element.
struct ScalarProperty {
    double value = 0.0, dt = 0.0, dp = 0.0;
    std::vector<double> dx;
};

// A property per component; dx is row-major n x n, dx[i * n + j] = d value_i / d x_j. Properties
// that do not depend on composition leave dx empty.
struct VectorProperty {
    std::vector<double> value, dt, dp, dx;
};

// Empty when t, p and the composition can be evaluated; otherwise what is wrong with them.
std::string state_error(const ComponentSet& set, double t, double p, std::span<const double> x);

ScalarProperty vapour_enthalpy(const ComponentSet& set, double t, double p,
                               std::span<const double> y);
ScalarProperty liquid_enthalpy(const ComponentSet& set, double t, double p,
                               std::span<const double> x);
ScalarProperty vapour_entropy(const ComponentSet& set, double t, double p,
                              std::span<const double> y);
ScalarProperty liquid_entropy(const ComponentSet& set, double t, double p,
                              std::span<const double> x);
ScalarProperty vapour_molar_density(const ComponentSet& set, double t, double p,
                                    std::span<const double> y);
ScalarProperty liquid_molar_density(const ComponentSet& set, double t, double p,
                                    std::span<const double> x);
ScalarProperty molecular_weight(const ComponentSet& set, std::span<const double> x);
// The molecular weight of the composition normalised: the same at any scale of it.
ScalarProperty normalised_molecular_weight(const ComponentSet& set, std::span<const double> x);
// Mass density (kg/m3) from a molar density of the same composition.
ScalarProperty mass_density(const ComponentSet& set, const ScalarProperty& molar_density,
                            std::span<const double> x);

VectorProperty ln_activity_coefficients(const ComponentSet& set, double t,
                                        std::span<const double> x);
VectorProperty vapour_ln_fugacity_coefficients(const ComponentSet& set, double t, double p,
                                               std::span<const double> y);
VectorProperty liquid_ln_fugacity_coefficients(const ComponentSet& set, double t, double p,
                                               std::span<const double> x);
// ln K_i = ln(y_i / x_i) at equilibrium with an ideal-gas vapour: ln(gamma_i Psat_i / P).
VectorProperty ln_k_values(const ComponentSet& set, double t, double p, std::span<const double> x);
VectorProperty ln_vapour_pressures(const ComponentSet& set, double t);
// Pure-component ideal-gas Gibbs energies at 1 bar, on the elements (GJ/kmol).
VectorProperty ideal_gas_gibbs_energies(const ComponentSet& set, double t);

// exp of a logarithmic property (K from ln K, gamma from ln gamma, Psat from ln Psat), with its
// derivatives.
VectorProperty exponential(const VectorProperty& ln);

// Values only, for the flash iterations.
void ln_k_values(const ComponentSet& set, double t, double p, std::span<const double> x,
                 std::span<double> out);

} // namespace props
