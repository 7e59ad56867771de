#include "sim/sparse_system.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// x0^2 + x1 - 3 = 0 ; x0 - x1 + 1 = 0, with x1 written twice in row 1 to check that entries
// of one variable are added up: x0 - 2 x1 + x1 + 1.
sim::SparseSystem smallSystem() {
    sim::SparseSystem s;
    s.rows = s.unknowns = 2;
    s.entryRow = {0, 0, 1, 1, 1};
    s.entryUnknown = {0, 1, 0, 1, 1};
    s.residuals = [](const double* x, double* r) {
        r[0] = x[0] * x[0] + x[1] - 3;
        r[1] = x[0] - 2 * x[1] + x[1] + 1;
        return 0;
    };
    s.jacobian = [](const double* x, double* v) {
        v[0] = 2 * x[0];
        v[1] = 1;
        v[2] = 1;
        v[3] = -2;
        v[4] = 1;
        return 0;
    };
    return s;
}
} // namespace

TEST(SparseSolver, SolvesASmallNonlinearSystem) {
    auto s = smallSystem();
    std::vector<double> x{2.0, 2.0};
    auto report = sim::Solve(s, x);
    ASSERT_TRUE(report.converged) << report.message;
    // x0^2 + x0 + 1 = 3 -> x0 = 1 (from the start point 2)
    EXPECT_NEAR(x[0], 1.0, 1e-9);
    EXPECT_NEAR(x[1], 2.0, 1e-9);
    EXPECT_LE(report.residualNorm, 1e-9);
    EXPECT_GT(report.iterations, 0);
}

TEST(SparseSolver, ANegativeStatusStopsTheSolve) {
    auto s = smallSystem();
    s.residuals = [](const double*, double*) { return -7; };
    std::vector<double> x{2.0, 2.0};
    auto report = sim::Solve(s, x);
    EXPECT_FALSE(report.converged);
    EXPECT_EQ(report.status, -7);
}

TEST(SparseSolver, StructuralCheckFindsWhatIsUnmatched) {
    sim::SparseSystem s;
    s.rows = 3;
    s.unknowns = 3;
    // rows 0 and 1 both depend on unknown 0 only; unknown 2 appears nowhere
    s.entryRow = {0, 1, 2};
    s.entryUnknown = {0, 0, 1};
    auto check = sim::CheckStructure(s);
    EXPECT_FALSE(check.Sound());
    EXPECT_EQ(check.unmatchedRows, std::vector<int>{1});
    EXPECT_EQ(check.unmatchedUnknowns, std::vector<int>{2});
    EXPECT_TRUE(sim::CheckStructure(smallSystem()).Sound());
}
