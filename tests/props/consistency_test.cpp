#include "props/phase_properties.h"
#include "props/pure_component.h"
#include "props/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

namespace props {
namespace {

struct State {
    std::vector<std::string_view> names;
    double t, p;
    std::vector<double> x;
};

const State kStates[] = {
    {{"WATER", "N-HEXANE"}, 40.0, 1.0, {0.3, 0.7}},
    {{"WATER", "METHANOL", "ETHANOL", "BENZENE"}, 90.0, 3.0, {0.4, 0.2, 0.2, 0.2}},
    {{"PROPANE", "N-BUTANE", "CARBON-DIOXIDE"}, -40.0, 20.0, {0.5, 0.4, 0.1}},
    {{"WATER", "TOLUENE", "HYDROGEN", "METHANE"}, 250.0, 40.0, {0.5, 0.4, 0.05, 0.05}},
};

TEST(Consistency, PureVapourMinusLiquidEnthalpyIsTheHeatOfVaporisation) {
    for (const ComponentData& c : component_table()) {
        const std::vector<std::string_view> names{c.name};
        const ComponentSet set = ComponentSet::resolve(names).value();
        const std::vector<double> one{1.0};
        for (const double tk : {0.6 * c.tc, 0.9 * c.tc, 1.5 * c.tc}) {
            const double t = tk - kKelvinOffset;
            EXPECT_NEAR(vapour_enthalpy(set, t, 1.0, one).value -
                            liquid_enthalpy(set, t, 1.0, one).value,
                        heat_of_vaporisation(c, tk).value, 1e-15)
                << c.name;
        }
    }
}

// The enthalpy change over a temperature step at constant P and composition equals the
// integral of T dS (trapezoidal over fine steps).
TEST(Consistency, EnthalpyAndEntropyObeyDhEqualsTdS) {
    for (const State& s : kStates) {
        const ComponentSet set = ComponentSet::resolve(s.names).value();
        using Fn = ScalarProperty (*)(const ComponentSet&, double, double, std::span<const double>);
        for (auto [h, e] : {std::pair<Fn, Fn>{vapour_enthalpy, vapour_entropy},
                            std::pair<Fn, Fn>{liquid_enthalpy, liquid_entropy}}) {
            const double t0 = s.t, t1 = s.t + 20.0;
            const int steps = 2000;
            double integral = 0.0;
            for (int k = 0; k < steps; ++k) {
                const double ta = t0 + (t1 - t0) * k / steps, tb = t0 + (t1 - t0) * (k + 1) / steps;
                const double ds = e(set, tb, s.p, s.x).value - e(set, ta, s.p, s.x).value;
                integral += 0.5 * (to_kelvin(ta) + to_kelvin(tb)) * ds * kGJperKJ;
            }
            const double dh = h(set, t1, s.p, s.x).value - h(set, t0, s.p, s.x).value;
            EXPECT_NEAR(dh, integral, 1e-7 * std::abs(dh)) << s.names[0];
        }
    }
}

// The K-values are those of equal chemical potentials mu = H_i - T S_i (partial molar, from the
// enthalpy and entropy routines): a vapour y = K x differs from its liquid x by -R T ln(sum y) for
// every component, which vanishes at equilibrium, where y sums to one.
TEST(Consistency, KValuesEqualiseThePhaseGibbsEnergies) {
    for (const State& s : kStates) {
        const ComponentSet set = ComponentSet::resolve(s.names).value();
        const VectorProperty k = exponential(ln_k_values(set, s.t, s.p, s.x));
        const ScalarProperty hl = liquid_enthalpy(set, s.t, s.p, s.x);
        const ScalarProperty sl = liquid_entropy(set, s.t, s.p, s.x);
        std::vector<double> y(set.size());
        for (std::size_t i = 0; i < set.size(); ++i) y[i] = k.value[i] * s.x[i];
        const ScalarProperty hv = vapour_enthalpy(set, s.t, s.p, y);
        const ScalarProperty sv = vapour_entropy(set, s.t, s.p, y);
        const double tk = to_kelvin(s.t);
        const double offset =
            -kGasConstantGJ * tk * std::log(std::accumulate(y.begin(), y.end(), 0.0));
        for (std::size_t i = 0; i < set.size(); ++i) {
            const double mu_l = hl.dx[i] - tk * sl.dx[i] * kGJperKJ;
            const double mu_v = hv.dx[i] - tk * sv.dx[i] * kGJperKJ;
            EXPECT_NEAR(mu_v - mu_l, offset, 1e-12) << s.names[i];
        }
    }
}

TEST(Consistency, MassDensityIsMolarDensityTimesMolecularWeight) {
    for (const State& s : kStates) {
        const ComponentSet set = ComponentSet::resolve(s.names).value();
        const double mw = molecular_weight(set, s.x).value;
        for (const ScalarProperty& rho :
             {liquid_molar_density(set, s.t, s.p, s.x), vapour_molar_density(set, s.t, s.p, s.x)}) {
            EXPECT_DOUBLE_EQ(mass_density(set, rho, s.x).value, rho.value * mw);
        }
    }
    const std::vector<std::string_view> air{"NITROGEN", "OXYGEN"};
    const ComponentSet set = ComponentSet::resolve(air).value();
    const std::vector<double> y{0.79, 0.21};
    EXPECT_NEAR(mass_density(set, vapour_molar_density(set, 0.0, 1.01325, y), y).value, 1.29, 0.01);
}

// The densities are intensive: a phase carried at an unnormalised composition (an absent phase
// at its incipient composition) has the densities of that composition normalised, and so has the
// normalised molecular weight.
TEST(Consistency, DensitiesDoNotDependOnTheScaleOfTheComposition) {
    for (const State& s : kStates) {
        const ComponentSet set = ComponentSet::resolve(s.names).value();
        for (const double scale : {1e-3, 0.5, 2.0}) {
            std::vector<double> scaled = s.x;
            for (double& v : scaled) v *= scale;
            const double mw = molecular_weight(set, s.x).value;
            EXPECT_NEAR(normalised_molecular_weight(set, scaled).value, mw, 1e-12 * mw);
            for (const auto density : {liquid_molar_density, vapour_molar_density}) {
                const ScalarProperty rho = density(set, s.t, s.p, s.x);
                EXPECT_NEAR(density(set, s.t, s.p, scaled).value, rho.value, 1e-12 * rho.value);
                const double mass = mass_density(set, rho, s.x).value;
                EXPECT_NEAR(mass_density(set, density(set, s.t, s.p, scaled), scaled).value, mass,
                            1e-12 * mass);
            }
        }
    }
}

} // namespace
} // namespace props
