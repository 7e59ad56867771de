#pragma once

#include "props/component_set.h"

#include <span>
#include <vector>

namespace props {

// Partial molar properties of the liquid model per component at tk kelvin: enthalpy (GJ/kmol)
// with its first temperature derivative, the second one (d2h_dt2) when asked for, and entropy
// (kJ/kmol/K). The liquid enthalpy and entropy are sums of x_i times these.
struct LiquidPartials {
    std::vector<double> h, dh_dt, d2h_dt2, s;
};

LiquidPartials liquid_partials(const ComponentSet& set, double tk, std::span<const double> x,
                               bool second = false);

} // namespace props
