// The three-phase models' wide vapour fraction on "SmoothEquation", VF - VFACTOR + 1000 L1FACTOR
// L2FACTOR, with each phase's factor F and fraction L held at F L = tol / 4:
// - the factor beside the routine's pair keeps F - L = d: F = (d + sqrt(d^2 + tol)) / 2, 0.35 for
//   d = 0.3 and tol = 0.07 (sqrt(0.09 + 0.07) = 0.4), the routine's factor with no tolerance;
// - the routine's state as the smooth rows hold it, its K-values held (SmoothRowsSplit; of two
//   alike liquids, AlikeRowsSplit), which a vapour fraction given is judged by.
#include "properties/flash/three_phase/flash3_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(SmoothWideVapourFraction, AFactorKeepsTheRoutinesDifferenceFromItsFraction) {
    using tolvane::flash::SmoothedFactor;
    EXPECT_DOUBLE_EQ(SmoothedFactor(0.3, 0.0, 0.07), 0.35);
    EXPECT_DOUBLE_EQ(SmoothedFactor(0.0, 0.3, 0.07), 0.05);
    EXPECT_DOUBLE_EQ(SmoothedFactor(0.15, 0.0, 0.0), 0.15);
    EXPECT_DOUBLE_EQ(SmoothedFactor(0.0, 0.4, 0.0), 0.0);
}

// A routine's state of three components: the vapour (0.9) beside the first liquid (0.1), the
// second liquid 0.2 short of forming (its unnormalised composition summing to 0.8). With the
// K-values held, the smooth rows' split tends to it as the tolerance vanishes, the absent liquid's
// factor to its shortfall, each phase's fraction times its factor at a quarter of the tolerance.
tolvane::flash::VapourTwoLiquidsStart VapourBesideOneLiquid() {
    tolvane::flash::VapourTwoLiquidsStart s;
    s.split.vf = 0.9;
    s.split.lf2 = 0.0;
    s.x = {std::vector<double>{0.5, 0.3, 0.2}, std::vector<double>{0.1, 0.3, 0.6},
           std::vector<double>{0.05, 0.7, 0.05}};
    s.factor = {0.0, 0.0, 0.2};
    return s;
}

std::vector<double> FeedOf(const tolvane::flash::VapourTwoLiquidsStart& s) {
    std::vector<double> z(3);
    for (size_t i = 0; i < 3; ++i) z[i] = s.split.vf * s.x[0][i] + s.split.lf1() * s.x[1][i];
    return z;
}

// Each phase's fraction times its factor a quarter of the tolerance, the fractions summing to one,
// the phases balancing the feed `z` and closing against each other.
void ExpectHeldByTheSmoothRows(const tolvane::flash::SmoothSplit& split,
                               const std::vector<double>& z, double tolerance) {
    for (size_t p = 0; p < 3; ++p)
        EXPECT_NEAR(split.fraction[p] * split.factor[p], tolerance / 4.0, 1e-12 * tolerance);
    EXPECT_NEAR(split.fraction[0] + split.fraction[1] + split.fraction[2], 1.0, 1e-14);
    double sums[3] = {0.0, 0.0, 0.0};
    for (size_t i = 0; i < z.size(); ++i) {
        double feed = 0.0;
        for (size_t p = 0; p < 3; ++p) {
            sums[p] += split.x[p][i];
            feed += split.fraction[p] * split.x[p][i];
        }
        EXPECT_NEAR(feed, z[i], 1e-12);
    }
    EXPECT_NEAR(sums[0] + split.factor[0], sums[1] + split.factor[1], 1e-12);
    EXPECT_NEAR(sums[2] + split.factor[2], sums[1] + split.factor[1], 1e-12);
}

TEST(SmoothWideVapourFraction, TheSmoothSplitTendsToTheRoutinesStateAsTheToleranceVanishes) {
    const tolvane::flash::VapourTwoLiquidsStart s = VapourBesideOneLiquid();
    const std::vector<double> z = FeedOf(s);
    for (double tolerance : {1e-4, 1e-8, 1e-12}) {
        SCOPED_TRACE(tolerance);
        const auto split = tolvane::flash::SmoothRowsSplit(z, s, tolerance);
        ASSERT_TRUE(split.has_value());
        const double off = 10.0 * std::sqrt(tolerance);
        EXPECT_NEAR(split->fraction[0], 0.9, off);
        EXPECT_NEAR(split->fraction[1], 0.1, off);
        EXPECT_NEAR(split->fraction[2], 0.0, off);
        EXPECT_NEAR(split->factor[2], 0.2, off);
        ExpectHeldByTheSmoothRows(*split, z, tolerance);
    }
}

// With two components whose three phases coexist at one temperature, the K-values alone leave the
// split free: there is no smooth split to read.
TEST(SmoothWideVapourFraction, NoSplitWhereTheKValuesLeaveItFree) {
    tolvane::flash::VapourTwoLiquidsStart s;
    s.split.vf = 0.5;
    s.split.lf2 = 0.25;
    s.x = {std::vector<double>{0.6, 0.4}, std::vector<double>{0.9, 0.1},
           std::vector<double>{0.001, 0.999}};
    std::vector<double> z(2);
    for (size_t i = 0; i < 2; ++i) z[i] = 0.5 * s.x[0][i] + 0.25 * s.x[1][i] + 0.25 * s.x[2][i];
    EXPECT_FALSE(tolvane::flash::SmoothRowsSplit(z, s, 1e-6).has_value());
}

// Two alike liquids: the routine's vapour (0.6) beside one liquid (0.4) of a binary with K-values
// 2 and 1/2, the absent liquid at its composition. Their rows alike, the smooth rows hold them in
// even halves whose factors are alike, each phase's fraction times its factor a quarter of the
// tolerance, the phases closing against each other and balancing the feed; as the tolerance
// vanishes the split tends to the routine's. The split of distinct liquids finds none there.
TEST(SmoothWideVapourFraction, TwoAlikeLiquidsAreHeldInEvenHalves) {
    tolvane::flash::VapourTwoLiquidsStart s;
    s.split.vf = 0.6;
    s.split.lf2 = 0.0;
    const std::vector<double> x = {1.0 / 3.0, 2.0 / 3.0}, k = {2.0, 0.5};
    s.x = {std::vector<double>{k[0] * x[0], k[1] * x[1]}, x, x};
    std::vector<double> z(2);
    for (size_t i = 0; i < 2; ++i) z[i] = 0.6 * s.x[0][i] + 0.4 * x[i];
    EXPECT_FALSE(tolvane::flash::SmoothRowsSplit(z, s, 1e-6).has_value());
    for (double tolerance : {1e-4, 1e-8, 1e-12}) {
        SCOPED_TRACE(tolerance);
        const auto split = tolvane::flash::AlikeRowsSplit(z, s, tolerance);
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(split->fraction[1], split->fraction[2]);
        EXPECT_NEAR(split->fraction[0], 0.6, 10.0 * std::sqrt(tolerance));
        ExpectHeldByTheSmoothRows(*split, z, tolerance);
        for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(split->x[0][i], k[i] * split->x[1][i], 1e-15);
    }
}

} // namespace
