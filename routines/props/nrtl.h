#pragma once

#include "props/component_set.h"

#include <span>
#include <vector>

namespace props {

// NRTL activity coefficients of a liquid of composition x (used as given, not normalised: ln
// gamma is homogeneous of degree zero in x) at tk kelvin.
void ln_gamma(const ComponentSet& set, double tk, std::span<const double> x, std::span<double> out);

// ln gamma_i with its temperature derivatives: the first and second, and the third (dt3) when
// asked for; dt3 is empty otherwise.
struct LnGammaTemperature {
    std::vector<double> value, dt, dt2, dt3;
};
LnGammaTemperature ln_gamma_temperature(const ComponentSet& set, double tk,
                                        std::span<const double> x, bool third = false);

// d ln gamma_i / d x_j, row-major n x n.
std::vector<double> ln_gamma_composition(const ComponentSet& set, double tk,
                                         std::span<const double> x);

} // namespace props
