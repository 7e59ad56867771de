// A vapour at its very formation point on "SmoothEquation" starts where the smooth rows hold it:
// at the fraction V and factor F whose product is a quarter of the tolerance e and whose
// difference F - V is the routine's (its shortfall less its fraction), F = (d + sqrt(d^2 + e)) / 2
// with d = F - V. Worked by hand for e = 1e-6:
// - at the corner itself (d = 0), V = F = sqrt(e) / 2 = 5e-4;
// - 1e-4 short of forming, F = (1e-4 + sqrt(1.01e-6)) / 2 = 5.52494e-4 and V = 4.52494e-4;
// - present at a fraction of 2e-4, F = (-2e-4 + sqrt(1.04e-6)) / 2 = 4.09902e-4, V = 6.09902e-4;
// - further from the corner than sqrt(e), or with no smoothing, it keeps the routine's values.
#include "properties/flash/three_phase/flash3_start.h"

#include <gtest/gtest.h>

namespace {

TEST(SmoothCorner, AVapourAtItsFormationPointStandsWhereTheSmoothRowsHoldIt) {
    constexpr double kTolerance = 1e-6;
    const struct {
        double fraction, factor, expectedFraction, expectedFactor;
    } kCases[] = {
        {0.0, 0.0, 5e-4, 5e-4},
        {0.0, 1e-4, 4.52494e-4, 5.52494e-4},
        {2e-4, 0.0, 6.09902e-4, 4.09902e-4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.fraction) + ", " + std::to_string(c.factor));
        const auto corner = tolvane::flash::SmoothCorner(kTolerance, c.fraction, c.factor);
        ASSERT_TRUE(corner.has_value());
        EXPECT_NEAR(corner->fraction, c.expectedFraction, 1e-9);
        EXPECT_NEAR(corner->factor, c.expectedFactor, 1e-9);
        EXPECT_NEAR(corner->fraction * corner->factor, kTolerance / 4.0, 1e-18);
    }
    EXPECT_FALSE(tolvane::flash::SmoothCorner(kTolerance, 0.0, 2e-3).has_value());
    EXPECT_FALSE(tolvane::flash::SmoothCorner(kTolerance, 0.01, 0.0).has_value());
    EXPECT_FALSE(tolvane::flash::SmoothCorner(0.0, 0.0, 0.0).has_value());
}

} // namespace
