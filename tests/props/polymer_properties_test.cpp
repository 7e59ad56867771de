// The condensed properties of polymers and segments against published polymer data, and their
// place in the liquid model: non-volatile, with an enthalpy whose slope is their heat capacity.
//
// Reference values near 25 degC for amorphous polystyrene: density 1.04-1.05 g/cm3 and specific
// heat capacity 1.2-1.3 J/(g K); for cis-1,4-polybutadiene, rubbery there, density 0.90-0.91
// g/cm3 (J.E. Mark (ed.), "Physical Properties of Polymers Handbook", 2nd ed., Springer 2007;
// J. Brandrup, E.H. Immergut, "Polymer Handbook", 4th ed., Wiley 1999).
#include "props/component_set.h"
#include "props/heat_capacity.h"
#include "props/phase_properties.h"
#include "props/pure_component.h"
#include "props/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace props {
namespace {

constexpr double kRoomT = 25.0; // degC

// Within 5 % of a published range.
void ExpectInPublishedRange(double value, double low, double high, const char* what) {
    EXPECT_GE(value, 0.95 * low) << what;
    EXPECT_LE(value, 1.05 * high) << what;
}

// The density of a pure polymer at 25 degC, g/cm3.
double Density(std::string_view name) {
    const std::vector<std::string_view> names{name};
    const ComponentSet set = ComponentSet::resolve(names).value();
    const std::vector<double> x{1.0};
    return mass_density(set, liquid_molar_density(set, kRoomT, 1.0, x), x).value / 1000.0;
}

TEST(PolymerProperties, PolymersMatchTheirPublishedDensities) {
    struct Row {
        const char* name;
        double low, high;
    };
    for (const Row& r : {Row{"PS", 1.04, 1.05}, Row{"BD", 0.90, 0.91}})
        ExpectInPublishedRange(Density(r.name), r.low, r.high, r.name);
}

TEST(PolymerProperties, PolystyreneMatchesItsPublishedHeatCapacity) {
    const std::vector<std::string_view> names{"PS"};
    const ComponentSet set = ComponentSet::resolve(names).value();
    const std::vector<double> x{1.0};
    const double cp = liquid_heat_capacity(set, kRoomT, 1.0, x).value / set[0].mw; // J/(g K)
    ExpectInPublishedRange(cp, 1.2, 1.3, "heat capacity");
}

// In a styrene solution the polymer and the segments have K = 0 and styrene its vapour pressure
// over its activity; every property the liquid model gives is finite.
TEST(PolymerProperties, PolymersAndSegmentsAreNonVolatile) {
    const std::vector<std::string_view> names{"STYRENE", "PS", "STY", "BD"};
    const ComponentSet set = ComponentSet::resolve(names).value();
    const std::vector<double> x{0.7, 0.2, 0.05, 0.05};
    for (const double t : {25.0, 150.0}) {
        const VectorProperty k = exponential(ln_k_values(set, t, 1.0, x));
        EXPECT_GT(k.value[0], 0.0) << t;
        for (std::size_t i = 1; i < set.size(); ++i) {
            EXPECT_EQ(k.value[i], 0.0) << names[i] << " at " << t;
            EXPECT_EQ(k.dt[i], 0.0) << names[i] << " at " << t;
        }
        for (const ScalarProperty& p :
             {liquid_enthalpy(set, t, 1.0, x), liquid_entropy(set, t, 1.0, x),
              liquid_molar_density(set, t, 1.0, x), vapour_enthalpy(set, t, 1.0, x)})
            EXPECT_TRUE(std::isfinite(p.value)) << t;
    }
}

// The enthalpy integrates the heat capacity through the glass transition: from 25 to 200 degC
// its rise is the integral of Cp (trapezoids), continuous at the transition.
TEST(PolymerProperties, EnthalpyRiseIsTheIntegralOfTheHeatCapacity) {
    const ComponentData& ps = *find_component("POLYSTYRENE");
    constexpr int kSteps = 20000;
    const double t0 = 298.15, t1 = 473.15, dt = (t1 - t0) / kSteps;
    double integral = 0.0;
    for (int i = 0; i < kSteps; ++i)
        integral +=
            0.5 * dt *
            (ideal_gas_enthalpy(ps, t0 + i * dt).d1 + ideal_gas_enthalpy(ps, t0 + (i + 1) * dt).d1);
    const double rise = ideal_gas_enthalpy(ps, t1).value - ideal_gas_enthalpy(ps, t0).value;
    EXPECT_NEAR(rise, integral, 1e-4 * rise);
    const double tg = ps.condensed->tg;
    EXPECT_NEAR(ideal_gas_enthalpy(ps, tg - 1e-9).value, ideal_gas_enthalpy(ps, tg + 1e-9).value,
                1e-12);
}

} // namespace
} // namespace props
