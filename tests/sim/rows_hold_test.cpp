// When a state solves the system: rows of small terms within the absolute tolerance, rows of
// large terms within the rounding of those terms, judged against the terms and not against the
// row's own small value.
#include "sim/sparse_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One row, an equilibrium as a product of concentrations: a b / c^2 = K in c, with a b = 0.1.
sim::SparseSystem ProductRow(double K) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 1;
    s.entryRow = {0};
    s.entryUnknown = {0};
    s.residuals = [K](const double* x, double* r) {
        r[0] = 0.1 / (x[0] * x[0]) - K;
        return 0;
    };
    s.jacobian = [](const double* x, double* v) {
        v[0] = -0.2 / (x[0] * x[0] * x[0]);
        return 0;
    };
    return s;
}

// The product row holds at its solution however large K, within the rounding of its terms
// (about K times 1e-16, above the absolute tolerance from K = 1e7 on), and the solve stops there
// as a whole in a few steps. A state a relative 1e-10 off the solution, a row error of 2e-10 of
// its terms, does not hold.
TEST(RowsHold, ARowOfLargeTermsHoldsAtItsRounding) {
    for (double lnK : {2.0, 10.0, 20.0, 30.0}) {
        SCOPED_TRACE(lnK);
        const double K = std::exp(lnK);
        const sim::SparseSystem s = ProductRow(K);
        const double c = std::sqrt(0.1 / K);
        EXPECT_TRUE(sim::RowsHold(s, {c}, 1e-9));
        EXPECT_FALSE(sim::RowsHold(s, {c * (1 + 1e-10)}, 1e-9));
        std::vector<double> x{1.5 * c};
        const sim::SolveReport report = sim::Solve(s, x);
        EXPECT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        EXPECT_FALSE(report.byBlocks);
        EXPECT_NEAR(x[0], c, 1e-12 * c);
    }
}

// A difference of two large terms, 1e8 (x - y), with x = 1: its size is that of the terms, 2e8,
// however small the difference. Rounding (a few 1e-8) holds; a difference that stands for a
// quantity (x and y a relative 1e-12 apart, 1e-4 in the row) does not; a row of small terms
// keeps the absolute tolerance.
TEST(RowsHold, ARowIsJudgedAgainstItsTermsNotItsValue) {
    struct Case {
        double scale, y;
        bool holds;
    };
    const Case cases[] = {
        {1e8, 1.0 + 2.2e-16, true},
        {1e8, 1.0 + 1e-12, false},
        {1.0, 1.0 + 5e-10, true},
        {1.0, 1.0 + 5e-9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y - 1.0);
        sim::SparseSystem s;
        s.rows = 1;
        s.unknowns = 2;
        s.entryRow = {0, 0};
        s.entryUnknown = {0, 1};
        s.residuals = [&](const double* x, double* r) {
            r[0] = c.scale * x[0] - c.scale * x[1];
            return 0;
        };
        s.jacobian = [&](const double*, double* v) {
            v[0] = c.scale;
            v[1] = -c.scale;
            return 0;
        };
        EXPECT_EQ(sim::RowsHold(s, {1.0, c.y}, 1e-9), c.holds);
    }
}

// Two rows: one of large terms, 1e10 (x0 - 0.3), exact at the start and elsewhere standing at a
// rounding of up to 2e-4 that moves at random with the other unknown (as the row of a K-value of
// 1e5 does, exact where the rows last set it), and one of small terms, x1 - 0.7, started 1e-6
// off and to be solved to 1e-12. The first row's rounding, far above the second's error, does
// not hold the line search back: the second row is solved to the tolerance, the first holding
// at its rounding.
TEST(RowsHold, ARowAtTheRoundingOfItsLargeTermsLeavesATightRowToBeSolved) {
    static constexpr double kStart = 0.7 + 1e-6;
    sim::SparseSystem s;
    s.rows = s.unknowns = 2;
    s.entryRow = {0, 1};
    s.entryUnknown = {0, 1};
    s.residuals = [](const double* x, double* r) {
        r[0] = 1e10 * (x[0] - 0.3) + 1e-4 * (1.0 - std::cos(1e15 * (x[1] - kStart)));
        r[1] = x[1] - 0.7;
        return 0;
    };
    s.jacobian = [](const double*, double* v) {
        v[0] = 1e10;
        v[1] = 1.0;
        return 0;
    };
    std::vector<double> x{0.3, kStart};
    const sim::SolveReport report = sim::Solve(s, x, {.tolerance = 1e-12, .maxIterations = 10});
    EXPECT_TRUE(report.converged) << report.message;
    EXPECT_FALSE(report.byBlocks);
    EXPECT_NEAR(x[1], 0.7, 1e-12);
}

// A solve stopped short of the solution (at its iteration limit) is not taken for one, whatever
// the size of the row's terms.
TEST(RowsHold, ASolveStoppedShortIsNotConverged) {
    const double K = std::exp(20.0);
    const sim::SparseSystem s = ProductRow(K);
    std::vector<double> x{3.0 * std::sqrt(0.1 / K)};
    const sim::SolveReport report = sim::Solve(s, x, {.tolerance = 1e-9, .maxIterations = 1});
    EXPECT_FALSE(report.converged);
}

} // namespace
