// How close the property package comes to published data for its components: normal boiling
// points, heats of vaporisation at the normal boiling point and saturated liquid densities. The
// tolerances are the accuracy the package claims (README); each is the largest deviation measured
// rounded up, not a loose bound.
//
// Reference values:
// - normal boiling points and heats of vaporisation at the normal boiling point: CRC Handbook of
//   Chemistry and Physics, 97th ed. (W.M. Haynes, ed.), CRC Press 2016, section 6, "Enthalpy of
//   vaporization"; hydrogen is normal hydrogen, J.W. Leachman et al., J. Phys. Chem. Ref. Data 38
//   (2009) 721.
// - water: saturated liquid densities of the IAPWS Industrial Formulation 1997 (W. Wagner et al.,
//   J. Eng. Gas Turbines Power 122 (2000) 150).
// - ethanol: CRC Handbook, 97th ed., section 15, density of ethanol, 0 to 40 degC.
// - the other organic liquids: CRC Handbook, 97th ed., section 3, densities at 20 degC.
// Carbon dioxide has no normal boiling point (it sublimes at 1 atm), and carbon dioxide, the
// permanent gases and the light alkanes up to butane are no liquids at 1 atm between 0 and
// 100 degC, so they have no entry in the rows that need one.
#include "props/component_data.h"
#include "props/pure_component.h"
#include "props/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace props {
namespace {

const ComponentData& Component(std::string_view name) {
    for (const ComponentData& c : component_table())
        if (c.name == name) return c;
    ADD_FAILURE() << name << " is not a component of the package";
    return component_table().front();
}

// The temperature (K) at which the package's vapour pressure is 1 atm.
double NormalBoilingPoint(const ComponentData& c) {
    const double target = std::log(1.01325);
    double low = 10.0, high = 2.0 * c.tc;
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (low + high);
        (ln_vapour_pressure(c, mid).value < target ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

struct BoilingRow {
    std::string_view component;
    double tb;            // K
    double hvap;          // kJ/mol at tb
    double hvapTolerance; // relative
};

// The package's vapour is an ideal gas, so its heat of vaporisation (Clausius-Clapeyron on the
// vapour-pressure correlation) lies above the real one by the vapour's non-ideality at 1 atm:
// within 7 %, and 15 % for hydrogen, the lightest and least ideal of them near its boiling point.
constexpr double kHvap = 0.07;
const BoilingRow kBoiling[] = {
    {"WATER", 373.12, 40.65, kHvap},     {"NITROGEN", 77.36, 5.57, kHvap},
    {"OXYGEN", 90.19, 6.82, kHvap},      {"HYDROGEN", 20.369, 0.90, 0.15},
    {"METHANE", 111.67, 8.19, kHvap},    {"ETHANE", 184.55, 14.69, kHvap},
    {"PROPANE", 231.05, 19.04, kHvap},   {"N-BUTANE", 272.65, 22.44, kHvap},
    {"N-PENTANE", 309.21, 25.79, kHvap}, {"N-HEXANE", 341.88, 28.85, kHvap},
    {"N-HEPTANE", 371.55, 31.77, kHvap}, {"BENZENE", 353.24, 30.72, kHvap},
    {"TOLUENE", 383.78, 33.18, kHvap},   {"METHANOL", 337.75, 35.21, kHvap},
    {"ETHANOL", 351.44, 38.56, kHvap},
};
// Normal boiling points within 0.2 K.
constexpr double kTbTolerance = 0.2;

TEST(PublishedData, NormalBoilingPoints) {
    for (const BoilingRow& row : kBoiling)
        EXPECT_NEAR(NormalBoilingPoint(Component(row.component)), row.tb, kTbTolerance)
            << row.component;
}

TEST(PublishedData, HeatsOfVaporisationAtTheNormalBoilingPoint) {
    for (const BoilingRow& row : kBoiling) {
        const double hvap = heat_of_vaporisation(Component(row.component), row.tb).value * 1e3;
        EXPECT_NEAR(hvap / row.hvap - 1.0, 0.0, row.hvapTolerance) << row.component;
        // Never below the published value: the ideal vapour only adds.
        EXPECT_GT(hvap, row.hvap) << row.component;
    }
}

struct DensityRow {
    std::string_view component;
    double t;         // degC
    double rho;       // kg/m3, saturated liquid
    double tolerance; // relative
};

// The liquid volume follows the Rackett form from one tabulated density: within 1 % for the
// organic liquids; water, whose density peaks at 4 degC, within 4 %.
constexpr double kOrganic = 0.01;
constexpr double kWater = 0.04;
const DensityRow kDensities[] = {
    {"WATER", 0.01, 999.79, kWater},      {"WATER", 20.0, 998.16, kWater},
    {"WATER", 40.0, 992.18, kWater},      {"WATER", 60.0, 983.16, kWater},
    {"WATER", 80.0, 971.77, kWater},      {"WATER", 100.0, 958.35, kWater},
    {"ETHANOL", 0.0, 806.25, kOrganic},   {"ETHANOL", 10.0, 797.88, kOrganic},
    {"ETHANOL", 20.0, 789.45, kOrganic},  {"ETHANOL", 30.0, 780.97, kOrganic},
    {"ETHANOL", 40.0, 772.45, kOrganic},  {"METHANOL", 20.0, 791.4, kOrganic},
    {"BENZENE", 20.0, 876.5, kOrganic},   {"TOLUENE", 20.0, 866.8, kOrganic},
    {"N-PENTANE", 20.0, 626.2, kOrganic}, {"N-HEXANE", 20.0, 659.4, kOrganic},
    {"N-HEPTANE", 20.0, 683.7, kOrganic},
};

TEST(PublishedData, SaturatedLiquidDensities) {
    for (const DensityRow& row : kDensities) {
        const ComponentData& c = Component(row.component);
        const double rho = c.mw / liquid_volume(c, row.t + kKelvinOffset).value;
        EXPECT_NEAR(rho / row.rho - 1.0, 0.0, row.tolerance) << row.component << " at " << row.t;
    }
}

} // namespace
} // namespace props
