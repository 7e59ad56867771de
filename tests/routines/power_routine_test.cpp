// The power term with its floor, in the 16-argument form, with its derivatives. The base is floored
// at 1e-35, where the rate laws' explicit form floors it, or at the tolerance given where that is
// lower: a larger tolerance never raises a small base.
#include "routine_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace routines_test {
namespace {

ArgumentBlock PowerTerm(double x, double exponent, double floor) {
    ArgumentBlock b;
    b.Real(x).Real(exponent).Real(floor).ScalarOutput();
    return b;
}

TEST(PowerRoutine, ValuesAgainstClosedForms) {
    struct Case {
        double x, exponent, floor, value;
    };
    const Case cases[] = {
        {4.0, 0.5, 1e-35, 2.0},        {2.0, 3.0, 1e-35, 8.0},
        {8.0, -1.0 / 3.0, 1e-35, 0.5}, {0.3, 1.0, 1e-35, 0.3},
        {0.0, 2.0, 1e-3, 1e-70},       {-1.0, 0.5, 1e-40, 1e-20},
        {1e-6, 1.0, 1e-4, 1e-6},       {1e-5, -0.5, 1e-4, 316.22776601683796},
        {5.0, 0.0, 1e-35, 1.0},        {1e-40, 1.0, 1e-35, 1e-35},
        {2.5, 2.0, 0.0, 6.25},
    };
    RoutineLibrary lib("Tolvane");
    for (const Case& c : cases) {
        ArgumentBlock b = PowerTerm(c.x, c.exponent, c.floor);
        ASSERT_EQ(b.Call16(lib.Form16("ZEB13_spPow"), RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS);
        EXPECT_NEAR(b.Output(), c.value, 1e-14 * c.value) << c.x << "^" << c.exponent;
    }
}

// Above the floor the base carries the slope, below it the floor does where the tolerance is the
// floor (the tolerance's slope is zero otherwise).
TEST(PowerRoutine, DerivativesMatchFiniteDifferences) {
    const double cases[][3] = {
        {4.0, 0.5, 1e-3}, {2.0, 3.0, 1e-3}, {0.7, -1.5, 1e-3}, {1e-4, 0.5, 1e-2}, {-3.0, 2.0, 0.5}};
    RoutineLibrary lib("Tolvane");
    const RK_Routine16 power = lib.Form16("ZEB13_spPow");
    for (const auto& c : cases) {
        ArgumentBlock b = PowerTerm(c[0], c[1], c[2]);
        ASSERT_EQ(b.Call16(power, RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS);
        std::vector<double> d = {b.Derivative(0, 0), b.Derivative(0, 1), b.Derivative(0, 2)};
        for (int j = 0; j < 3; ++j) {
            const double h = 1e-6 * std::max(1e-3, std::fabs(c[j]));
            const double fd = CentralDifference(b, power, j, h);
            EXPECT_NEAR(d[j], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << c[0] << " " << j;
        }
        EXPECT_EQ(c[0] < std::min(c[2], 1e-35) ? d[0] : d[2], 0.0);
    }
}

TEST(PowerRoutine, NonPositiveBaseOrOverflowFails) {
    const double cases[][3] = {{0.0, 0.5, 0.0},
                               {-2.0, 0.5, -1.0},
                               {10.0, 400.0, 1e-35},
                               {1e-300, -2.0, 0.0},
                               {std::numeric_limits<double>::quiet_NaN(), 1.0, 1e-35}};
    RoutineLibrary lib("Tolvane");
    for (const auto& c : cases) {
        ArgumentBlock b = PowerTerm(c[0], c[1], c[2]);
        EXPECT_NE(b.Call16(lib.Form16("ZEB13_spPow"), RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS)
            << c[0] << "^" << c[1];
    }
}

TEST(PowerRoutine, LivesInItsOwnLibraryOnly) {
    RoutineLibrary lower("tolvane");
    RoutineLibrary upper("Tolvane");
    EXPECT_NE(upper.Find("ZEB13_spPow"), nullptr);
    EXPECT_EQ(lower.Find("ZEB13_spPow"), nullptr);
}

} // namespace
} // namespace routines_test
