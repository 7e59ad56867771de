#pragma once
// What the property package itself says of a mixture, for the tests to compare a solved state
// with: the equilibrium of a reaction in the liquid, from the package's Gibbs energies of
// formation, activity coefficients and vapour pressures, and the package's two-phase flash.
#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"
#include "props/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace package {

inline props::ComponentSet Set(const std::vector<std::string>& names) {
    const std::vector<std::string_view> views(names.begin(), names.end());
    auto set = props::ComponentSet::resolve(views);
    EXPECT_TRUE(set.ok());
    return std::move(set.value());
}

// ln K of the reaction with coefficients `nu` at `t` (degC), from the ideal-gas Gibbs energies
// of formation at 1 bar.
inline double LnK(const std::vector<std::string>& names, const std::vector<double>& nu, double t) {
    const std::vector<double> g = props::ideal_gas_gibbs_energies(Set(names), t).value;
    double dg = 0.0;
    for (size_t i = 0; i < nu.size(); ++i) dg += nu[i] * g[i];
    return -dg / (props::kGasConstantGJ * props::to_kelvin(t));
}

// sum nu ln(x gamma Psat / bar) of the liquid `x` at `t`: ln K where the reaction is at
// equilibrium.
inline double LnActivityProduct(const std::vector<std::string>& names,
                                const std::vector<double>& nu, double t,
                                const std::vector<double>& x) {
    const props::ComponentSet set = Set(names);
    const std::vector<double> lnGamma = props::ln_activity_coefficients(set, t, x).value;
    const std::vector<double> lnPsat = props::ln_vapour_pressures(set, t).value;
    double sum = 0.0;
    for (size_t i = 0; i < nu.size(); ++i)
        if (nu[i] != 0.0) sum += nu[i] * (std::log(x[i]) + lnGamma[i] + lnPsat[i]);
    return sum;
}

inline props::TwoPhaseState Flash(const std::vector<std::string>& names, double t, double p,
                                  const std::vector<double>& z) {
    auto state = props::flash_tp(Set(names), t, p, z);
    EXPECT_TRUE(state.ok()) << state.message();
    return state.ok() ? std::move(state.value()) : props::TwoPhaseState{};
}

} // namespace package
