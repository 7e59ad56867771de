// The start of a split on "SmoothEquation": the routine's phases moved onto the smooth rows (each
// phase's fraction times its factor at a quarter of the tolerance) and the closure (each phase's
// composition plus its factor alike), keeping the feed. A binary with K-values 2 and 1/2:
// - fed 2/3 and 1/3 it stands at its dew point (sum z / K = 1), where the closure's slope in the
//   liquid's fraction L is s = sum z (K - 1)^2 / K^2 = 1/6 + 1/3 = 1/2, and the smooth rows put
//   the liquid at s L^2 = tol / 4, L = sqrt(tol / 2), some 7.07e-4 for the default 1e-6;
// - fed half and half it splits evenly (V = 1/2), where the factors are alike and nothing moves;
// - with its temperature still to be found, the fraction is what is given and the K-values are
//   scaled alike to close the phases.
#include "properties/flash/common/flash_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr double kTolerance = 1e-6;
const std::vector<double> kK = {2.0, 0.5};

// The routine's split of `z` at the fraction `vf`: x = z / (1 + vf (K - 1)), y = K x.
void RoutineSplit(const std::vector<double>& z, double vf, std::vector<double>& y,
                  std::vector<double>& x) {
    x.resize(z.size());
    y.resize(z.size());
    for (size_t i = 0; i < z.size(); ++i) {
        x[i] = z[i] / (1.0 + vf * (kK[i] - 1.0));
        y[i] = kK[i] * x[i];
    }
}

// The rows the start must hold: the balances, the closure and both smooth rows.
void ExpectOnTheSmoothRows(const std::vector<double>& z, double vf, const std::vector<double>& y,
                           const std::vector<double>& x, double vfactor, double lfactor) {
    for (size_t i = 0; i < z.size(); ++i)
        EXPECT_NEAR(vf * y[i] + (1.0 - vf) * x[i], z[i], 1e-15) << "component " << i;
    const double sy = std::accumulate(y.begin(), y.end(), 0.0);
    const double sx = std::accumulate(x.begin(), x.end(), 0.0);
    EXPECT_NEAR(vfactor + sy, lfactor + sx, 1e-14);
    EXPECT_NEAR(vf * vfactor, kTolerance / 4.0, 1e-20);
    EXPECT_NEAR((1.0 - vf) * lfactor, kTolerance / 4.0, 1e-20);
}

TEST(SmoothSplit, AtADewPointTheLiquidStandsAtTheSquareRootOfTheToleranceOverTheSlope) {
    const std::vector<double> z = {2.0 / 3.0, 1.0 / 3.0};
    std::vector<double> y, x;
    RoutineSplit(z, 1.0, y, x);
    double vf = 1.0, vfactor = 0.0, lfactor = 0.0;
    tolvane::flash::RelaxOntoSmoothRows(kTolerance, vf, y, x, vfactor, lfactor);
    EXPECT_NEAR(1.0 - vf, std::sqrt(kTolerance / 2.0), 1e-2 * std::sqrt(kTolerance / 2.0));
    ExpectOnTheSmoothRows(z, vf, y, x, vfactor, lfactor);
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(y[i] / x[i], kK[i], 1e-12);
}

TEST(SmoothSplit, AnEvenSplitStaysWhereTheFactorsAreAlike) {
    const std::vector<double> z = {0.5, 0.5};
    std::vector<double> y, x;
    RoutineSplit(z, 0.5, y, x);
    const std::vector<double> y0 = y, x0 = x;
    double vf = 0.5, vfactor = 0.0, lfactor = 0.0;
    tolvane::flash::RelaxOntoSmoothRows(kTolerance, vf, y, x, vfactor, lfactor);
    EXPECT_NEAR(vf, 0.5, 1e-15);
    for (size_t i = 0; i < z.size(); ++i) {
        EXPECT_NEAR(y[i], y0[i], 1e-15);
        EXPECT_NEAR(x[i], x0[i], 1e-15);
    }
    ExpectOnTheSmoothRows(z, vf, y, x, vfactor, lfactor);
}

TEST(SmoothSplit, WithTheTemperatureToFindTheGivenFractionStandsAndTheKValuesCloseThePhases) {
    // Near the bubble point: the routine splits z_1 = (1 + V) / 3 at V.
    const double given = 0.01;
    const std::vector<double> z = {(1.0 + given) / 3.0, 1.0 - (1.0 + given) / 3.0};
    std::vector<double> y, x;
    RoutineSplit(z, given, y, x);
    double vf = given, vfactor = 0.0, lfactor = 0.0;
    tolvane::flash::RelaxOntoSmoothRows(kTolerance, vf, y, x, vfactor, lfactor, false, given);
    // The wide fraction V - tol / (4 V) + tol / (4 (1 - V)) is the one given.
    EXPECT_NEAR(vf - vfactor + lfactor, given, 1e-15);
    ExpectOnTheSmoothRows(z, vf, y, x, vfactor, lfactor);
    // The K-values are scaled alike, by what closes the phases: some tol / (4 V) from 1.
    const double scale = (y[0] / x[0]) / kK[0];
    EXPECT_NEAR((y[1] / x[1]) / kK[1], scale, 1e-12);
    EXPECT_GT(std::fabs(scale - 1.0), 1e-6);
    EXPECT_LT(std::fabs(scale - 1.0), 1e-3);
}

TEST(SmoothSplit, WithoutAToleranceNothingMoves) {
    const std::vector<double> z = {2.0 / 3.0, 1.0 / 3.0};
    std::vector<double> y, x;
    RoutineSplit(z, 1.0, y, x);
    const std::vector<double> y0 = y, x0 = x;
    double vf = 1.0, vfactor = 0.0, lfactor = 0.0;
    tolvane::flash::RelaxOntoSmoothRows(0.0, vf, y, x, vfactor, lfactor);
    EXPECT_EQ(vf, 1.0);
    EXPECT_EQ(y, y0);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(vfactor, 0.0);
    EXPECT_EQ(lfactor, 0.0);
}

} // namespace
