// The limiter with its derivatives, and the integer part.
#include "routine_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace routines_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row: the three inputs in the routine's order, the clipped value, and the slope with respect
// to each input.
struct LimitCase {
    double x, lower, upper;
    double value;
    double dx, dLower, dUpper;
};

TEST(LimitRoutine, ClipsBetweenItsBoundsWithDerivatives) {
    // The slope belongs to whichever input sets the value, so each row has a single 1. With equal
    // bounds, 3.0 lies above both and the upper bound takes the slope.
    const LimitCase cases[] = {
        {0.5, 0.0, 1.0, 0.5, 1.0, 0.0, 0.0},     // inside
        {-2.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0},    // below
        {7.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0},     // above
        {0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0},     // on the lower bound: counts as inside
        {1.0, 0.0, 1.0, 1.0, 1.0, 0.0, 0.0},     // on the upper bound
        {3.0, 2.0, 2.0, 2.0, 0.0, 0.0, 1.0},     // equal bounds
        {-5.0, -8.0, -6.0, -6.0, 0.0, 0.0, 1.0}, // negative range
    };
    RoutineLibrary lib("tolvane");
    for (const LimitCase& c : cases) {
        ArgumentBlock b;
        b.Real(c.x).Real(c.lower).Real(c.upper).ScalarOutput();
        // A derivative call must also deliver the value, so both are checked from one call.
        ASSERT_EQ(b.Call14(lib.Form14("TX55IF_splim"), RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS);
        EXPECT_EQ(b.Output(), c.value) << c.x;
        EXPECT_EQ(b.Derivative(0, 0), c.dx) << c.x;
        EXPECT_EQ(b.Derivative(0, 1), c.dLower) << c.x;
        EXPECT_EQ(b.Derivative(0, 2), c.dUpper) << c.x;
    }
}

TEST(LimitRoutine, DerivativesMatchFiniteDifferencesAwayFromTheKinks) {
    RoutineLibrary lib("tolvane");
    const RK_Routine14 limit = lib.Form14("TX55IF_splim");
    // One point on each branch: below, inside and above. The step of 1e-6 cannot reach a kink at 0
    // or 1 from any of them.
    for (double x : {-1.0, 0.3, 2.0}) {
        ArgumentBlock b;
        b.Real(x).Real(0.0).Real(1.0).ScalarOutput();
        ASSERT_EQ(b.Call14(limit, RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS);
        // Copied out first, because each call on a block resets its derivative store and the
        // differences below need further calls.
        std::vector<double> d = {b.Derivative(0, 0), b.Derivative(0, 1), b.Derivative(0, 2)};
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(d[j], CentralDifference(b, limit, j, 1e-6), 1e-8) << x << " " << j;
    }
}

TEST(LimitRoutine, ResidualCallWritesNoDerivatives) {
    RoutineLibrary lib("tolvane");
    ArgumentBlock b;
    b.Real(0.5).Real(0.0).Real(1.0).ScalarOutput();
    // For a call that is not a derivative call the harness passes a null derivative pointer and a
    // count of 0, so the routine must not touch that argument.
    EXPECT_EQ(b.Call14(lib.Form14("TX55IF_splim")), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(), 0.5);
}

TEST(LimitRoutine, CrossedBoundsOrNaNFail) {
    // Rows hold x, lower and upper. A NaN must be caught as a bound as well as in x, since
    // comparisons with NaN are false and would let it slip past a plain range check.
    const double cases[][3] = {{0.5, 1.0, 0.0}, {kNaN, 0.0, 1.0}, {0.5, kNaN, 1.0}};
    RoutineLibrary lib("tolvane");
    for (const auto& c : cases) {
        ArgumentBlock b;
        b.Real(c[0]).Real(c[1]).Real(c[2]).ScalarOutput();
        EXPECT_NE(b.Call14(lib.Form14("TX55IF_splim"), RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS);
    }
}

TEST(IntegerPartRoutine, TruncatesTowardZero) {
    // -2.7 separates truncation from rounding down, which would give -3. Near 1e17 each double is
    // already an integer and too large for 32 bits, so it must come back unchanged. EXPECT_EQ
    // holds -0.0 and 0.0 equal, so the sign of a zero result is not tested.
    const double cases[][2] = {{2.7, 2.0},   {-2.7, -2.0},         {5.0, 5.0},
                               {-0.5, -0.0}, {1e17 + 8, 1e17 + 8}, {0.999999, 0.0}};
    RoutineLibrary lib("tolvane");
    for (const auto& c : cases) {
        ArgumentBlock b;
        b.Real(c[0]).ScalarOutput();
        ASSERT_EQ(b.Call14(lib.Form14("TX55IF_spint")), RK_IFAIL_SUCCESS);
        EXPECT_EQ(b.Output(), c[1]) << c[0];
    }
}

TEST(IntegerPartRoutine, NonFiniteInputFails) {
    RoutineLibrary lib("tolvane");
    // Infinity has no integer part to return, so it is refused like NaN.
    for (double x : {kNaN, std::numeric_limits<double>::infinity()}) {
        ArgumentBlock b;
        b.Real(x).ScalarOutput();
        EXPECT_NE(b.Call14(lib.Form14("TX55IF_spint")), RK_IFAIL_SUCCESS);
    }
}

} // namespace
} // namespace routines_test
