// The log-mean temperature difference with its derivatives.
#include "routine_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace routines_test {
namespace {

// The four temperatures become inputs 0 to 3 and the arrangement input 4; the derivative columns
// follow the same order.
ArgumentBlock Exchanger(double hotIn, double hotOut, double coldIn, double coldOut,
                        const char* arrangement) {
    ArgumentBlock b;
    b.Real(hotIn).Real(hotOut).Real(coldIn).Real(coldOut).Text(arrangement).ScalarOutput();
    return b;
}

// The field lmtd is read only by the value test; the other tables fill it with 0.0.
struct Case {
    double hotIn, hotOut, coldIn, coldOut;
    const char* arrangement;
    double lmtd;
};

// The textbook definition (dT1 - dT2) / ln(dT1 / dT2), and dT1 where the two are equal.
double Reference(double d1, double d2) {
    // The equal case is taken apart because the quotient would be 0 / 0.
    return d1 == d2 ? d1 : (d1 - d2) / std::log(d1 / d2);
}

TEST(LmtdRoutine, ValuesAgainstTheDefinition) {
    // Countercurrent pairs hotIn with coldOut and hotOut with coldIn: 150 - 70 = 80 and 90 - 30 =
    // 60. Cocurrent pairs the two inlets and the two outlets: 150 - 30 = 120 and 90 - 70 = 20. In
    // the last row the differences are 40 and 40 + 1e-9, where the quotient would lose its digits
    // to cancellation, so the expected value is their arithmetic mean.
    const Case cases[] = {
        {150.0, 90.0, 30.0, 70.0, "Countercurrent", Reference(80.0, 60.0)},
        {150.0, 90.0, 30.0, 70.0, "Cocurrent", Reference(120.0, 20.0)},
        {400.0, 300.0, 250.0, 350.0, "countercurrent", 50.0},
        {100.0, 60.0, 20.0, 40.0, "COCURRENT", Reference(80.0, 20.0)},
        {500.0, 20.0, 10.0, 499.0, "Countercurrent", Reference(1.0, 10.0)},
        {360.0, 340.0, 300.0, 320.0, "Countercurrent", 40.0},
        {360.0, 340.0 + 1e-9, 300.0, 320.0, "Countercurrent", 40.0 + 0.5e-9},
    };
    RoutineLibrary lib("tolvane");
    for (const Case& c : cases) {
        ArgumentBlock b = Exchanger(c.hotIn, c.hotOut, c.coldIn, c.coldOut, c.arrangement);
        ASSERT_EQ(b.Call14(lib.Form14("TX55IF_splmtd"), RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS);
        // The tolerance is relative, so that small and large differences are held to the same
        // number of digits.
        EXPECT_NEAR(b.Output(), c.lmtd, 1e-12 * c.lmtd) << c.hotIn << " " << c.arrangement;
    }
}

// Analytic derivatives against central differences, also just beside equal differences, where
// the routine switches to its series; at equal differences both halves are 1/2.
TEST(LmtdRoutine, DerivativesMatchFiniteDifferences) {
    const Case cases[] = {
        {150.0, 90.0, 30.0, 70.0, "Countercurrent", 0.0},
        {150.0, 90.0, 30.0, 70.0, "Cocurrent", 0.0},
        {500.0, 20.0, 10.0, 499.0, "Countercurrent", 0.0},
        {360.0, 340.0, 300.0, 320.0, "Countercurrent", 0.0},
        {360.0, 340.02, 300.0, 320.0, "Countercurrent", 0.0},
        {360.0, 340.05, 300.0, 320.0, "Cocurrent", 0.0},
    };
    RoutineLibrary lib("tolvane");
    const RK_Routine14 lmtd = lib.Form14("TX55IF_splmtd");
    for (const Case& c : cases) {
        ArgumentBlock b = Exchanger(c.hotIn, c.hotOut, c.coldIn, c.coldOut, c.arrangement);
        ASSERT_EQ(b.Call14(lmtd, RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS);
        std::vector<double> d;
        // The arrangement text counts as one input value, so there are five columns for one
        // output. They are copied before the difference calls reset the store.
        for (int j = 0; j < 5; ++j) d.push_back(b.Derivative(0, j));
        // Only the temperatures can be perturbed; the text column is checked separately and must
        // be zero.
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(d[j], CentralDifference(b, lmtd, j, 1e-4), 1e-7)
                << c.hotOut << " " << c.arrangement << " " << j;
        EXPECT_EQ(d[4], 0.0);
    }
    ArgumentBlock equal = Exchanger(360.0, 340.0, 300.0, 320.0, "Countercurrent");
    ASSERT_EQ(equal.Call14(lmtd, RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS);
    // The mean depends on each difference with weight 1/2. Hot temperatures enter the differences
    // with a plus sign and cold ones with a minus.
    const double expected[] = {0.5, 0.5, -0.5, -0.5};
    for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(equal.Derivative(0, j), expected[j]);
}

TEST(LmtdRoutine, NonPositiveDifferenceOrUnknownArrangementFails) {
    // The outlets cross in the third row because 60 - 70 = -10. In the last row both differences
    // are positive for either known arrangement, so the unknown name alone must cause the failure.
    const Case cases[] = {
        {150.0, 90.0, 30.0, 150.0, "Countercurrent", 0.0}, // dT1 = 0
        {150.0, 90.0, 95.0, 70.0, "Countercurrent", 0.0},  // dT2 < 0
        {150.0, 60.0, 30.0, 70.0, "Cocurrent", 0.0},       // outlets cross
        {150.0, 90.0, 30.0, 70.0, "Crossflow", 0.0},
    };
    RoutineLibrary lib("tolvane");
    for (const Case& c : cases) {
        ArgumentBlock b = Exchanger(c.hotIn, c.hotOut, c.coldIn, c.coldOut, c.arrangement);
        EXPECT_NE(b.Call14(lib.Form14("TX55IF_splmtd"), RK_CALL_DERIVATIVES), RK_IFAIL_SUCCESS)
            << c.coldOut << " " << c.arrangement;
    }
}

} // namespace
} // namespace routines_test
