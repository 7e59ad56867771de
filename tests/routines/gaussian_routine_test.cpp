// The Gaussian value: deterministic for its seed, standard normal over seeds.
#include "routine_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace routines_test {
namespace {

class GaussianRoutine : public ::testing::Test {
protected:
    // Builds a new block for each call, so nothing is carried from one seed to the next through
    // the workspace. A caller that passes no ifail gets the output without a check of the return
    // code.
    double Value(double seed, int* ifail = nullptr) {
        ArgumentBlock b;
        b.Real(seed).ScalarOutput();
        const int r = b.Call14(m_lib.Form14("TX55IF_spgauss"));
        if (ifail) *ifail = r;
        return b.Output();
    }
    RoutineLibrary m_lib{"tolvane"};
};

TEST_F(GaussianRoutine, SameSeedSameValueAndSeedCountsByItsNearestInteger) {
    EXPECT_EQ(Value(12345.0), Value(12345.0));
    // 7.2 rounds to 7 and -2.6 to -3; truncation would turn the latter into -2.
    EXPECT_EQ(Value(7.0), Value(7.2));
    EXPECT_EQ(Value(-3.0), Value(-2.6));
    EXPECT_NE(Value(7.0), Value(8.0));
}

// Over many seeds the values follow the standard normal distribution: mean, variance and the
// Kolmogorov-Smirnov distance to Phi(z) = erfc(-z / sqrt 2) / 2 stay within their 1% bounds.
TEST_F(GaussianRoutine, ValuesOverSeedsAreStandardNormal) {
    constexpr int n = 20000;
    std::vector<double> z(n);
    for (int s = 0; s < n; ++s) {
        int ifail = 1;
        z[s] = Value(s + 1, &ifail);
        ASSERT_EQ(ifail, RK_IFAIL_SUCCESS);
    }
    double mean = 0.0, square = 0.0;
    for (double v : z) mean += v / n;
    for (double v : z) square += (v - mean) * (v - mean) / (n - 1);
    // The mean of n standard normal values has standard error 1 / sqrt(n), and 2.58 is the
    // two-sided 1% point, so the bound is about 0.018. The seeds are fixed, so the outcome does
    // not vary between runs.
    EXPECT_NEAR(mean, 0.0, 2.58 / std::sqrt(n));
    // The sample variance has a standard error of about sqrt(2 / n) = 0.01, which gives a bound of
    // 0.0258.
    EXPECT_NEAR(square, 1.0, 2.58 * std::sqrt(2.0 / n));
    std::sort(z.begin(), z.end());
    double distance = 0.0;
    for (int i = 0; i < n; ++i) {
        const double phi = 0.5 * std::erfc(-z[i] / std::sqrt(2.0));
        // The empirical distribution jumps from i / n to (i + 1) / n at the sorted value z[i], so
        // the largest gap can lie on either side of the jump.
        distance = std::max(
            {distance, std::fabs(phi - double(i) / n), std::fabs(phi - double(i + 1) / n)});
    }
    EXPECT_LT(distance, 1.63 / std::sqrt(n));
}

TEST_F(GaussianRoutine, SeedBeyondExactIntegersOrNotFiniteFails) {
    // Beyond 2^53, about 9e15, neighbouring integers share a double, so -1e17 no longer names one
    // seed.
    for (double seed : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e17}) {
        int ifail = 0;
        Value(seed, &ifail);
        EXPECT_NE(ifail, RK_IFAIL_SUCCESS) << seed;
    }
}

} // namespace
} // namespace routines_test
