// Rows of phases absent from a feed, on the driver's solver alone: where their Jacobian loses rank
// while they stay consistent, and where an unknown stands at exactly 0.
#include "sim/sparse_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An absent phase (its fraction v held at 0 by its own row) and a component the feed holds z of:
// its balance v y + v x = z has no slope at v = 0, and the phase's composition, tied by its
// equilibrium y = 2 x alone, is free along (2, 1) there. With z = 0 the rows hold where the
// absent phase holds none of the component, at the bound of its fractions, and their Jacobian is
// singular there. Unknowns t, v, y, x; t = 3 is solved beside them.
sim::SparseSystem AbsentComponent(double z) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 4;
    s.entryRow = {0, 1, 2, 2, 3, 3, 3};
    s.entryUnknown = {0, 1, 2, 3, 1, 2, 3};
    s.residuals = [z](const double* u, double* r) {
        r[0] = u[0] - 3.0;
        r[1] = u[1];
        r[2] = u[2] - 2.0 * u[3];
        r[3] = u[1] * u[2] + u[1] * u[3] - z;
        return 0;
    };
    s.jacobian = [](const double* u, double* v) {
        const double values[] = {1.0, 1.0, 1.0, -2.0, u[2] + u[3], u[1], u[1]};
        std::copy(std::begin(values), std::end(values), v);
        return 0;
    };
    s.lower = s.declaredLower = {-1e20, 0.0, 0.0, 0.0};
    s.upper = s.declaredUpper = {1e20, 1.0, 1.0, 1.0};
    return s;
}

TEST(RankDeficient, ConsistentRowsAreSolvedWithTheAbsentPhaseAtItsBound) {
    struct Case {
        const char* what;
        double z;
        std::vector<double> start;
        bool converged;
    };
    const Case cases[] = {
        // The rows' state: the absent phase holds none of the component the feed lacks.
        {"a component the feed lacks, its absent phase at its bound", 0.0, {0, 0, 0, 0}, true},
        // A feed that holds the component has no state with the phase absent.
        {"a component the feed holds, its only phase absent", 1e-3, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        sim::SparseSystem s = AbsentComponent(c.z);
        std::vector<double> x = c.start;
        const sim::SolveReport report = sim::Solve(s, x);
        EXPECT_EQ(report.converged, c.converged) << c.what << ": " << report.message;
        if (!c.converged) continue;
        EXPECT_FALSE(report.byBlocks) << c.what;
        EXPECT_LE(report.iterations, 2) << c.what;
        EXPECT_EQ(x, (std::vector<double>{3, 0, 0, 0})) << c.what;
        // The report names the one unknown of the free pair (y, x) that the step held, at its
        // bound.
        ASSERT_EQ(report.held.size(), 1u) << c.what;
        EXPECT_TRUE(report.held[0].unknown == 2 || report.held[0].unknown == 3) << c.what;
        EXPECT_EQ(report.held[0].value, 0.0) << c.what;
    }
}

// A free water's factor f = 1 - y / k, y the vapour's water, held at exactly 0 (a dry feed), and
// k its K-value at the type's bound, 1e-14. The factor is 1, determined by its row: y, at exactly
// 0, carries no rounding into it (at a rounding of 1e-13 it would move it by 10).
TEST(RankDeficient, AFactorReadThroughAnExactZeroIsDetermined) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 3;
    s.entryRow = {0, 1, 2, 2, 2};
    s.entryUnknown = {1, 2, 0, 1, 2};
    s.residuals = [](const double* u, double* r) {
        r[0] = u[1];
        r[1] = u[2] - 1e-14;
        r[2] = u[0] - (1.0 - u[1] / u[2]);
        return 0;
    };
    s.jacobian = [](const double* u, double* v) {
        const double values[] = {1.0, 1.0, 1.0, 1.0 / u[2], -u[1] / (u[2] * u[2])};
        std::copy(std::begin(values), std::end(values), v);
        return 0;
    };
    std::vector<double> x{0.5, 0.0, 1e-14};
    const sim::SolveReport report = sim::Solve(s, x);
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(x[0], 1.0);
    EXPECT_TRUE(report.held.empty()) << report.held.size() << " unknowns held";
}

} // namespace
