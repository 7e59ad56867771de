// The package's standard liquid molar volumes (at 60 degF, 15.56 degC) against published ones.
//
// Reference values: relative densities at 60 degF / 60 degF of the GPSA Engineering Data Book,
// 12th ed., Gas Processors Suppliers Association 2004, section 23, "Physical Constants"
// (benzene 0.8845, toluene 0.8719), with water at 60 degF of 999.0 kg/m3.
#include "props/component_set.h"
#include "props/pure_component.h"

#include <gtest/gtest.h>

#include <cmath>

namespace props {
namespace {

TEST(StandardLiquidVolume, IsThePublishedVolumeAtSixtyDegreesFahrenheit) {
    constexpr double kWaterAt60F = 999.0; // kg/m3
    struct Case {
        const char* name;
        double relativeDensity;
    };
    for (const Case& c : {Case{"BENZENE", 0.8845}, Case{"TOLUENE", 0.8719}}) {
        SCOPED_TRACE(c.name);
        const ComponentData* data = find_component(c.name);
        ASSERT_NE(data, nullptr);
        const double published = data->mw / (c.relativeDensity * kWaterAt60F);
        EXPECT_NEAR(standard_liquid_volume(*data), published, 0.02 * published);
    }
}

// A species known by its formula only has no liquid data, and so no standard volume.
TEST(StandardLiquidVolume, IsNotANumberWithoutLiquidData) {
    const ComponentData* catalyst = find_component("TICL4");
    ASSERT_NE(catalyst, nullptr);
    EXPECT_TRUE(std::isnan(standard_liquid_volume(*catalyst)));
}

} // namespace
} // namespace props
