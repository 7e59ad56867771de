#include "props/component_set.h"
#include "props/pure_component.h"
#include "props/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace props {
namespace {

TEST(Components, TheListResolvesToTableRowsInItsOrder) {
    const std::vector<std::string_view> names{" water ", "N2", "n-Hexane", "CO2", "toluene"};
    const auto set = ComponentSet::resolve(names);
    ASSERT_TRUE(set) << set.message();
    ASSERT_EQ(set->size(), 5u);
    EXPECT_EQ((*set)[0].name, "WATER");
    EXPECT_EQ((*set)[1].name, "NITROGEN");
    EXPECT_EQ((*set)[2].name, "N-HEXANE");
    EXPECT_EQ((*set)[3].name, "CARBON-DIOXIDE");
    EXPECT_EQ(set->water(), 0u);
    EXPECT_EQ(set->index_of("TOLUENE"), 4u);
    EXPECT_GT(set->b(0, 2), 0.0);
    EXPECT_EQ(set->b(2, 4), 0.0);
}

TEST(Components, UnknownOrRepeatedNamesFailNamingTheComponent) {
    const std::vector<std::string_view> unknown{"WATER", "unobtainium"};
    const auto a = ComponentSet::resolve(unknown);
    EXPECT_FALSE(a);
    EXPECT_NE(a.message().find("UNOBTAINIUM"), std::string::npos) << a.message();
    const std::vector<std::string_view> twice{"WATER", "H2O"};
    const auto b = ComponentSet::resolve(twice);
    EXPECT_FALSE(b);
    EXPECT_NE(b.message().find("twice"), std::string::npos) << b.message();
}

// The correlation's boiling point at 1.01325 bar against the tabulated one, within the stated 1 %
// in pressure; the correlation's end at the critical point; the ideal-gas Clausius-Clapeyron heat
// of vaporisation against the measured one at the boiling point, which it exceeds by the
// vapour's non-ideality (a few per cent at 1 atm; hydrogen, a quantum fluid, some 14 %).
TEST(Components, PureComponentDataAgreeWithPublishedValues) {
    for (const ComponentData& c : component_table()) {
        EXPECT_NEAR(std::exp(ln_vapour_pressure(c, c.psat.tmax).value), c.pc, 0.015 * c.pc)
            << c.name;
        const double zc = c.pc * kPascalPerBar * c.vc / (kGasConstantJ * c.tc);
        EXPECT_GT(zc, 0.22) << c.name;
        EXPECT_LT(zc, 0.31) << c.name;
        if (c.tb < c.psat.tmin) continue; // carbon dioxide sublimes
        const double p = std::exp(ln_vapour_pressure(c, c.tb).value);
        EXPECT_NEAR(p, 1.01325, 0.01 * 1.01325) << c.name;
        const double hv = heat_of_vaporisation(c, c.tb).value;
        EXPECT_GT(hv, 0.98 * c.hvap_tb) << c.name;
        EXPECT_LT(hv, 1.15 * c.hvap_tb) << c.name;
    }
}

TEST(Components, IdealGasReferenceStateIsTheFormationData) {
    for (const ComponentData& c : component_table()) {
        const double h = ideal_gas_enthalpy(c, kReferenceTemperature).value;
        const double s = ideal_gas_entropy(c, kReferenceTemperature).value;
        EXPECT_NEAR(h, c.hf, 1e-15) << c.name;
        EXPECT_NEAR(h - kReferenceTemperature * s * kGJperKJ, c.gf, 1e-14) << c.name;
    }
}

// Saturated liquid densities (Perry's 7th ed., section 2) that the scaled Rackett volume must
// reproduce away from its reference temperature: within 2 %, water (which the generalised
// correlation describes worst) within 4 %.
TEST(Components, LiquidVolumesFollowTheirTemperatureCorrelation) {
    struct Row {
        std::string_view name;
        double t_k, density, tolerance;
    };
    for (const Row& r : {Row{"WATER", 373.15, 958.4, 0.04}, Row{"N-HEXANE", 341.88, 613.2, 0.02},
                         Row{"BENZENE", 353.24, 814.8, 0.02}, Row{"METHANOL", 337.69, 751.4, 0.02},
                         Row{"PROPANE", 298.15, 493.0, 0.02}}) {
        const ComponentData& c = *find_component(r.name);
        EXPECT_NEAR(c.mw / liquid_volume(c, r.t_k).value, r.density, r.tolerance * r.density)
            << r.name;
    }
}

} // namespace
} // namespace props
