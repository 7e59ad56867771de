/*
 * Builds molar heat capacities of vapour and liquid from the temperature slopes of the component
 * enthalpies, weighted by composition. Dividing by kGJperKJ turns GJ into kJ. Pressure is not
 * used, so dp stays zero, and the Cv functions start from the Cp results.
 */
#include "props/heat_capacity.h"

#include "props/liquid_partials.h"
#include "props/pure_component.h"
#include "props/units.h"

#include <numeric>

namespace props {

ScalarProperty vapour_heat_capacity(const ComponentSet& set, double t, double,
                                    std::span<const double> y) {
    const double tk = to_kelvin(t);
    ScalarProperty cp{0.0, 0.0, 0.0, std::vector<double>(set.size())};
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Taylor hig = ideal_gas_enthalpy(set[i], tk);
        // The first enthalpy derivative gives Cp and the second its slope in T.
        cp.dx[i] = hig.d1 / kGJperKJ;
        cp.value += y[i] * cp.dx[i];
        cp.dt += y[i] * hig.d2 / kGJperKJ;
    }
    return cp;
}

ScalarProperty liquid_heat_capacity(const ComponentSet& set, double t, double,
                                    std::span<const double> x) {
    const LiquidPartials part = liquid_partials(set, to_kelvin(t), x, true);
    ScalarProperty cp{0.0, 0.0, 0.0, std::vector<double>(set.size())};
    for (std::size_t i = 0; i < set.size(); ++i) {
        cp.dx[i] = part.dh_dt[i] / kGJperKJ;
        cp.value += x[i] * cp.dx[i];
        cp.dt += x[i] * part.d2h_dt2[i] / kGJperKJ;
    }
    return cp;
}

ScalarProperty vapour_heat_capacity_cv(const ComponentSet& set, double t, double p,
                                       std::span<const double> y) {
    ScalarProperty cv = vapour_heat_capacity(set, t, p, y);
    // R is scaled by the sum of y so that the value agrees with dx, where each element loses R,
    // even for unnormalised y.
    cv.value -= kGasConstantKJ * std::accumulate(y.begin(), y.end(), 0.0);
    for (double& d : cv.dx) d -= kGasConstantKJ;
    return cv;
}

ScalarProperty liquid_heat_capacity_cv(const ComponentSet& set, double t, double p,
                                       std::span<const double> x) {
    // The liquid's Cv is taken equal to its Cp.
    return liquid_heat_capacity(set, t, p, x);
}

} // namespace props
