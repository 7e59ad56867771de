#pragma once
// The hand references of the reaction tests: a constant from the package's ideal-gas Gibbs
// energies of formation, and the compositions at which a reaction's law holds with it, CO2 + 3 H2
// = CH3OH + H2O in the vapour among them.
#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/units.h"
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kinsheet {

using Coefficients = std::vector<std::pair<std::string, double>>;

inline const Coefficients kMethanolSynthesis = {
    {"CARBON-DIOXIDE", -1.0}, {"HYDROGEN", -3.0}, {"METHANOL", 1.0}, {"WATER", 1.0}};

inline std::vector<std::string> MethanolSynthesisComponents() {
    std::vector<std::string> components;
    for (const auto& [c, nu] : kMethanolSynthesis) components.push_back(c);
    return components;
}

// The package's components of these names, in their order.
inline props::ComponentSet PackageSet(const std::vector<std::string>& components) {
    const std::vector<std::string_view> names(components.begin(), components.end());
    const auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    return set.value();
}

// ln K of `reaction` at `t` (degC) from the package's ideal-gas Gibbs energies of formation at
// 1 bar, over R T with the simulation-wide gas constant, 8.31433 kJ/kmol/K.
inline double GibbsLnK(const Coefficients& reaction, double t) {
    std::vector<std::string> components;
    for (const auto& [c, nu] : reaction) components.push_back(c);
    const std::vector<double> g = props::ideal_gas_gibbs_energies(PackageSet(components), t).value;
    double dg = 0.0;
    for (size_t i = 0; i < g.size(); ++i) dg += reaction[i].second * g[i];
    return -dg / (8.31433e-6 * props::to_kelvin(t));
}

// The root in [low, high] of `excess`, which rises over it: bisected.
inline double RisingRoot(const std::function<double(double)>& excess, double low, double high) {
    for (int i = 0; i < 100; ++i)
        (excess(0.5 * (low + high)) > 0.0 ? high : low) = 0.5 * (low + high);
    return 0.5 * (low + high);
}

// The mole fractions, in the synthesis's order, of the stoichiometric feed (1 CO2 : 3 H2) reacted
// to the extent x at which ln(y_M y_W / (y_C y_H^3)) = lnQ: y_M = y_W = x / (4 - 2 x),
// y_C = (1 - x) / (4 - 2 x) and y_H = 3 y_C. The logarithm rises with the extent.
inline std::vector<double> StoichiometricEquilibrium(double lnQ) {
    const auto fractions = [](double x) {
        const double n = 4.0 - 2.0 * x, c = (1.0 - x) / n, m = x / n;
        return std::vector<double>{c, 3.0 * c, m, m};
    };
    return fractions(RisingRoot(
        [&](double x) {
            const std::vector<double> y = fractions(x);
            return std::log(y[2] * y[3] / (y[0] * std::pow(y[1], 3))) - lnQ;
        },
        0.0, 1.0));
}

} // namespace kinsheet
