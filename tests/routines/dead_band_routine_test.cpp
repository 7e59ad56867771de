// The dead band: a held output that the signal drags along beyond half the band's width.
#include "routine_harness.h"

#include <gtest/gtest.h>

#include <limits>

namespace routines_test {
namespace {

// Inputs: signal, width, held output, lower and upper limit.
ArgumentBlock DeadBand(double signal, double width, double held, double lower, double upper) {
    // The order of these calls fixes the input indices that SetReal uses below: 0 is the signal
    // and 2 the held output.
    ArgumentBlock b;
    b.Real(signal).Real(width).Real(held).Real(lower).Real(upper).ScalarOutput();
    return b;
}

TEST(DeadBandRoutine, OutputAgainstHeldValueWidthAndLimits) {
    struct Case {
        double signal, width, held, lower, upper, output;
    };
    // With width 2 the output moves once the signal is more than 1 away from the held value: 6.0
    // leaves 5.0 in place, 6.5 drags it to 5.5. The limits act last, so 12.0 gives 11.0 clipped to
    // 10.0, and a held 20.0 inside its band is clipped as well. Width 0 makes the output follow
    // the signal.
    const Case cases[] = {
        {5.0, 2.0, 5.0, 0.0, 10.0, 5.0},   {5.9, 2.0, 5.0, 0.0, 10.0, 5.0},
        {6.0, 2.0, 5.0, 0.0, 10.0, 5.0},   {6.5, 2.0, 5.0, 0.0, 10.0, 5.5},
        {3.0, 2.0, 5.0, 0.0, 10.0, 4.0},   {4.0, 2.0, 5.0, 0.0, 10.0, 5.0},
        {12.0, 2.0, 5.0, 0.0, 10.0, 10.0}, {-3.0, 2.0, 5.0, 0.0, 10.0, 0.0},
        {7.0, 0.0, 5.0, 0.0, 10.0, 7.0},   {19.0, 4.0, 20.0, 0.0, 10.0, 10.0},
    };
    RoutineLibrary lib("tolvane");
    for (const Case& c : cases) {
        ArgumentBlock b = DeadBand(c.signal, c.width, c.held, c.lower, c.upper);
        ASSERT_EQ(b.Call14(lib.Form14("TX55IF_spdband")), RK_IFAIL_SUCCESS);
        EXPECT_EQ(b.Output(), c.output) << c.signal << " " << c.held;
    }
}

// The held output is taken at the first call and at each pre-call, and kept in between.
TEST(DeadBandRoutine, HoldIsTakenAtPrecallsOnly) {
    RoutineLibrary lib("tolvane");
    const RK_Routine14 band = lib.Form14("TX55IF_spdband");
    // One block serves the whole test, because the hold lives in its workspace between calls.
    ArgumentBlock b = DeadBand(5.5, 2.0, 5.0, 0.0, 10.0);
    ASSERT_EQ(b.Call14(band), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(), 5.0);
    // The new held input must be ignored: taken now, it would give 6.5 instead of 5.0.
    b.SetReal(2, 9.0);
    ASSERT_EQ(b.Call14(band), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(), 5.0);
    // The kept hold 5.0 is dragged up to 8.0 - 1.0 = 7.0.
    b.SetReal(0, 8.0);
    ASSERT_EQ(b.Call14(band), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(), 7.0);

    // With the workspace cleared, the pre-call takes the held input 9.0; the signal 8.0 lies on
    // the band's edge, so 9.0 stays.
    b.ClearWorkspace();
    ASSERT_EQ(b.Call14(band, RK_CALL_PRECALL), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(), 9.0);
    // Dragged down from 9.0 to 5.5 + 1.0 = 6.5.
    b.SetReal(0, 5.5);
    ASSERT_EQ(b.Call14(band), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(), 6.5);
}

TEST(DeadBandRoutine, NegativeWidthCrossedLimitsOrNaNFail) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[][5] = {
        {5.0, -1.0, 5.0, 0.0, 10.0}, {5.0, 2.0, 5.0, 10.0, 0.0}, {nan, 2.0, 5.0, 0.0, 10.0}};
    RoutineLibrary lib("tolvane");
    for (const auto& c : cases) {
        ArgumentBlock b = DeadBand(c[0], c[1], c[2], c[3], c[4]);
        EXPECT_NE(b.Call14(lib.Form14("TX55IF_spdband")), RK_IFAIL_SUCCESS);
    }
}

} // namespace
} // namespace routines_test
