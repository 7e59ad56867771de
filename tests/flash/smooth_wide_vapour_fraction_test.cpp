// The three-phase models' wide vapour fraction on "SmoothEquation", VF - VFACTOR + 1000 L1FACTOR
// L2FACTOR, with each phase's factor F and fraction L held at F L = tol / 4:
// - the factor beside the routine's pair keeps F - L = d: F = (d + sqrt(d^2 + tol)) / 2, 0.35 for
//   d = 0.3 and tol = 0.07 (sqrt(0.09 + 0.07) = 0.4), the routine's factor with no tolerance;
// - given a wide vapour fraction of 1 beside a liquid short of forming by F, the liquid that forms
//   stands at L = 1000 F (-L + sqrt(L^2 + tol)) / 2, so L^2 ((1 + 1 / (500 F))^2 - 1) = tol:
//   0.0061034 for F = 0.15 and the default 1e-6, where the vapour gives way.
#include "properties/flash/three_phase/flash3_start.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SmoothWideVapourFraction, AFactorKeepsTheRoutinesDifferenceFromItsFraction) {
    using tolvane::flash::SmoothedFactor;
    EXPECT_DOUBLE_EQ(SmoothedFactor(0.3, 0.0, 0.07), 0.35);
    EXPECT_DOUBLE_EQ(SmoothedFactor(0.0, 0.3, 0.07), 0.05);
    EXPECT_DOUBLE_EQ(SmoothedFactor(0.15, 0.0, 0.0), 0.15);
    EXPECT_DOUBLE_EQ(SmoothedFactor(0.0, 0.4, 0.0), 0.0);
}

TEST(SmoothWideVapourFraction, AVapourFractionOf1IsMetWhereTheFormingLiquidMeetsTheProduct) {
    constexpr double kTolerance = 1e-6, kShort = 0.15;
    tolvane::flash::VapourTwoLiquidsStart dew;
    dew.split.vf = 1.0;
    dew.factor = {0.0, kShort, 0.0};
    const std::optional<double> v = tolvane::flash::SmoothRowsVapourFraction(1.0, dew, kTolerance);
    ASSERT_TRUE(v.has_value());
    const double a = 1.0 + 1.0 / (500.0 * kShort);
    EXPECT_NEAR(1.0 - *v, std::sqrt(kTolerance / (a * a - 1.0)), 1e-10);
    EXPECT_NEAR(1.0 - *v, 0.0061034, 1e-7);
    // Beyond the product's reach (superheated), with both liquids present, or with no tolerance,
    // the routine's state stands.
    EXPECT_FALSE(tolvane::flash::SmoothRowsVapourFraction(1.2, dew, kTolerance));
    EXPECT_FALSE(tolvane::flash::SmoothRowsVapourFraction(1.0, dew, 0.0));
    tolvane::flash::VapourTwoLiquidsStart three;
    three.split.vf = 0.5;
    three.split.lf2 = 0.25;
    EXPECT_FALSE(tolvane::flash::SmoothRowsVapourFraction(0.5, three, kTolerance));
}

} // namespace
