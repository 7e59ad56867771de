#include "sim/sparse_system.h"
#include "support/deadline.h"

#include <algorithm>
#include <chrono>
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

// x1 = exp(x0) and x0 = 22, the rows in the reverse of their order of solving. From (1, 1) the
// whole system's line search is held back by the steep exponential row and stalls.
sim::SparseSystem steepSystem() {
    sim::SparseSystem s;
    s.rows = s.unknowns = 2;
    s.entryRow = {0, 0, 1};
    s.entryUnknown = {1, 0, 0};
    s.residuals = [](const double* x, double* r) {
        r[0] = x[1] - std::exp(x[0]);
        r[1] = x[0] - 22;
        return 0;
    };
    s.jacobian = [](const double* x, double* v) {
        v[0] = 1;
        v[1] = -std::exp(x[0]);
        v[2] = 1;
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

// x^2 = 4 from 0.5, its residual refused over a band of x (as a routine finds no state past a
// phase boundary). The first Newton step reaches 4.25, where the residual is worse than at the
// start, and the line search's first shortened step 0.875: a refusal at either trial point
// shortens the step and the solve goes on to 2. Only a refusal at the start ends it.
TEST(SparseSolver, ARefusalAtATrialPointShortensTheStep) {
    struct Band {
        double from, to;
    };
    for (const Band band : {Band{3, 5}, Band{0.8, 1}}) {
        SCOPED_TRACE(band.from);
        sim::SparseSystem s;
        s.rows = s.unknowns = 1;
        s.entryRow = {0};
        s.entryUnknown = {0};
        int refused = 0;
        s.residuals = [&](const double* x, double* r) {
            if (x[0] > band.from && x[0] < band.to) return ++refused, -7;
            r[0] = x[0] * x[0] - 4;
            return 0;
        };
        s.jacobian = [](const double* x, double* v) {
            v[0] = 2 * x[0];
            return 0;
        };
        std::vector<double> x{0.5};
        const sim::SolveReport report = sim::Solve(s, x);
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_NEAR(x[0], 2.0, 1e-9);
        EXPECT_GE(refused, 1);
        x = {0.5 * (band.from + band.to)};
        const sim::SolveReport refusedStart = sim::Solve(s, x);
        EXPECT_FALSE(refusedStart.converged);
        EXPECT_EQ(refusedStart.status, -7);
        EXPECT_EQ(x[0], 0.5 * (band.from + band.to));
    }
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

// Row i < n - 1 reads u(i + 1), then u(i); the last row reads u(n - 1) only. Each row but the
// last takes its first unknown, so the last row's match runs back along the whole chain, to the
// free u0: a path a million rows long, which a recursive search cannot hold on its stack.
TEST(SparseSolver, StructuralCheckMatchesAlongAChainOfAMillionRows) {
    const int n = 1'000'000;
    sim::SparseSystem s;
    s.rows = s.unknowns = n;
    for (int i = 0; i + 1 < n; ++i) {
        s.entryRow.insert(s.entryRow.end(), {i, i});
        s.entryUnknown.insert(s.entryUnknown.end(), {i + 1, i});
    }
    s.entryRow.push_back(n - 1);
    s.entryUnknown.push_back(n - 1);
    EXPECT_TRUE(sim::CheckStructure(s).Sound());
    // Without row 0's u0, no row reads u0: the last row's search runs the chain and fails.
    s.entryRow.erase(s.entryRow.begin() + 1);
    s.entryUnknown.erase(s.entryUnknown.begin() + 1);
    const sim::StructuralCheck check = sim::CheckStructure(s);
    EXPECT_EQ(check.unmatchedRows, std::vector<int>{n - 1});
    EXPECT_EQ(check.unmatchedUnknowns, std::vector<int>{0});
}

// The whole system's Newton iteration crawls along its line search; it gives up after 50
// steps, not after the 200 the solve may take, and the blocks then take a step or two each.
TEST(SparseSolver, SolvesADecomposableSystemBlockByBlockWhereItStallsAsAWhole) {
    sim::SparseSystem s = steepSystem();
    int jacobians = 0;
    s.jacobian = [&, steep = s.jacobian](const double* x, double* v) {
        ++jacobians;
        return steep(x, v);
    };
    std::vector<double> x{1.0, 1.0};
    const auto report = sim::Solve(s, x, {.tolerance = 1e-9, .maxIterations = 200});
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_NEAR(x[0], 22.0, 1e-12);
    EXPECT_NEAR(x[1], std::exp(22.0), 1e-9);
    EXPECT_LE(report.residualNorm, 1e-9);
    EXPECT_LE(jacobians, 55);
    EXPECT_TRUE(report.byBlocks);
}

// (x - 2)^9 = 0 from x = 10: Newton's method converges linearly (each step takes the error to 8/9
// of itself), and the row holds within the tolerance's share of its terms, 9 (x - 2)^8 x, once x
// stands within 1.8e-8 of 2: some 170 steps. With no blocks to turn to, the iteration goes on
// past the whole system's first 50 steps up to the solve's limit.
TEST(SparseSolver, ASingleBlockKeepsTheWholeIterationLimit) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 1;
    s.entryRow = {0};
    s.entryUnknown = {0};
    s.residuals = [](const double* x, double* r) {
        r[0] = std::pow(x[0] - 2, 9);
        return 0;
    };
    s.jacobian = [](const double* x, double* v) {
        v[0] = 9 * std::pow(x[0] - 2, 8);
        return 0;
    };
    std::vector<double> x{10.0};
    const auto report = sim::Solve(s, x, {.tolerance = 1e-9, .maxIterations = 200});
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_GT(report.iterations, 50);
    EXPECT_LE(report.iterations, 200);
    EXPECT_NEAR(x[0], 2.0, 2e-8);
}

// max(a, 1) + b = 2 and a / 2 - b + 3/4 = 0, from (3, 0): the first step, where the kinked term
// has slope 1, lands on its flat side at (5/6, 7/6), where the entry the first factorisation
// pivoted on is 0. The matrix [[0, 1], [1/2, -1]] is not singular (its determinant is -1/2): it
// is factored afresh, and the second step reaches b = 1, a = 1/2.
TEST(SparseSolver, AJacobianWhosePivotVanishedIsFactoredAfresh) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 2;
    s.entryRow = {0, 0, 1, 1};
    s.entryUnknown = {0, 1, 0, 1};
    s.residuals = [](const double* x, double* r) {
        r[0] = std::max(x[0], 1.0) + x[1] - 2;
        r[1] = 0.5 * x[0] - x[1] + 0.75;
        return 0;
    };
    s.jacobian = [](const double* x, double* v) {
        v[0] = x[0] > 1.0 ? 1.0 : 0.0;
        v[1] = 1;
        v[2] = 0.5;
        v[3] = -1;
        return 0;
    };
    std::vector<double> x{3.0, 0.0};
    const auto report = sim::Solve(s, x);
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(report.iterations, 2);
    EXPECT_NEAR(x[0], 0.5, 1e-12);
    EXPECT_NEAR(x[1], 1.0, 1e-12);
}

// x1 = exp(x0) with x0 = 800: exp overflows at every trial point past x0 = 709. A residual that
// is not finite makes the solver shorten its step, and the solve ends with a failure instead of
// searching along its line forever.
TEST(SparseSolver, AResidualBeyondTheRangeOfRealsEndsTheSolve) {
    sim::SparseSystem s = steepSystem();
    s.residuals = [](const double* x, double* r) {
        r[0] = x[1] - std::exp(x[0]);
        r[1] = x[0] - 800;
        return 0;
    };
    std::vector<double> x{1.0, 1.0};
    const auto report = sim::Solve(s, x);
    EXPECT_FALSE(report.converged);
    EXPECT_FALSE(report.message.empty());
    EXPECT_TRUE(std::isfinite(x[0]) && std::isfinite(x[1]));
}

// x = ln 1e15 from x = 1: the Newton step goes to x = 4e14, where exp overflows, and the line
// search comes back through points (x = 368) where exp does not overflow but its square does,
// which took the solver's norm to infinity and its line search on for ever. A residual beyond
// 1e50 is refused as one not finite is: the step shortens, and the solve ends at the root.
TEST(SparseSolver, AResidualWhoseSquareOverflowsShortensTheStep) {
    const Deadline deadline(std::chrono::seconds{120});
    sim::SparseSystem s;
    s.rows = s.unknowns = 1;
    s.entryRow = {0};
    s.entryUnknown = {0};
    s.residuals = [](const double* x, double* r) {
        r[0] = 1e15 - std::exp(x[0]);
        return 0;
    };
    s.jacobian = [](const double* x, double* v) {
        v[0] = -std::exp(x[0]);
        return 0;
    };
    std::vector<double> x{1.0};
    const auto report = sim::Solve(s, x);
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_NEAR(x[0], std::log(1e15), 1e-12);
}

// A routine warm-started from its last answer answers on that answer's branch near its kink: at
// the same point, its residual is not the same from one call to the next. The line search narrows
// on the kink and meets a point it accepted before answering on the other branch, which it would
// evaluate for ever: the solve ends, naming the line search, at the last iterate it accepted.
TEST(SparseSolver, ALineSearchThatDoesNotEndEndsTheSolve) {
    const Deadline deadline(std::chrono::seconds{120});
    constexpr double kKink = 0.15, kKept = 1e-6;
    bool beyond = false; // the branch of the last answer
    sim::SparseSystem s;
    s.rows = s.unknowns = 1;
    s.entryRow = {0};
    s.entryUnknown = {0};
    s.residuals = [&](const double* x, double* r) {
        if (x[0] > kKink) beyond = true;
        if (x[0] < kKink - kKept) beyond = false;
        r[0] = beyond ? 1e6 : x[0] - 1.0;
        return 0;
    };
    s.jacobian = [](const double*, double* v) {
        v[0] = 1.0;
        return 0;
    };
    std::vector<double> x{0.0};
    const auto report = sim::Solve(s, x);
    EXPECT_FALSE(report.converged);
    EXPECT_NE(report.message.find("the line search did not end"), std::string::npos)
        << report.message;
    EXPECT_LE(x[0], kKink);
}

// A block that cannot be solved ends the solve: the block before it keeps its solution, the
// failing block its last accepted iterate, and the report says why.
TEST(SparseSolver, ABlockThatFailsEndsTheSolve) {
    auto s = steepSystem();
    // x1 = exp(x0) becomes x1^2 = -exp(x0): no solution once x0 is found.
    s.residuals = [](const double* x, double* r) {
        r[0] = x[1] * x[1] + std::exp(x[0]);
        r[1] = x[0] - 22;
        return 0;
    };
    s.jacobian = [](const double* x, double* v) {
        v[0] = 2 * x[1];
        v[1] = std::exp(x[0]);
        v[2] = 1;
        return 0;
    };
    std::vector<double> x{1.0, 1.0};
    const auto report = sim::Solve(s, x, {.tolerance = 1e-9, .maxIterations = 30});
    EXPECT_FALSE(report.converged);
    EXPECT_FALSE(report.message.empty());
    EXPECT_NEAR(x[0], 22.0, 1e-12);
    EXPECT_TRUE(std::isfinite(x[1]));
    // The whole iteration's state, of smaller residuals (x0 lowered to shrink exp(x0)), misses
    // the first block's row, which the blocks' state holds: the blocks' state stands.
    EXPECT_NE(report.message.find("the state is the blocks'"), std::string::npos) << report.message;
    EXPECT_NE(report.message.find("the whole iteration: "), std::string::npos) << report.message;
}

// x0 = 2, then x1^3 = x0 - 2: Newton's method takes x1 to 2/3 of itself at each step. Given 10
// steps the whole iteration stops after 5 at x1 = (2/3)^5, and the blocks, restarted from the
// start with the 5 left, stop after 4 on the second block at (2/3)^4: where both hold the first
// block the solve keeps the state nearer the solution, the whole iteration's, and says that both
// stopped short and which state stands.
TEST(SparseSolver, WhereTheBlocksAlsoFailTheNearerStateStands) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 2;
    s.entryRow = {0, 1, 1};
    s.entryUnknown = {0, 0, 1};
    s.residuals = [](const double* x, double* r) {
        r[0] = x[0] - 2;
        r[1] = x[1] * x[1] * x[1] - (x[0] - 2);
        return 0;
    };
    s.jacobian = [](const double* x, double* v) {
        v[0] = 1;
        v[1] = -1;
        v[2] = 3 * x[1] * x[1];
        return 0;
    };
    std::vector<double> x{1.0, 1.0};
    const auto report = sim::Solve(s, x, {.tolerance = 1e-9, .maxIterations = 10});
    EXPECT_FALSE(report.converged);
    EXPECT_TRUE(report.byBlocks);
    EXPECT_EQ(report.iterations, 10);
    EXPECT_NEAR(x[0], 2.0, 1e-12);
    EXPECT_NEAR(x[1], std::pow(2.0 / 3.0, 5), 1e-12);
    EXPECT_NEAR(report.residualNorm, std::pow(2.0 / 3.0, 15), 1e-12);
    for (const char* part :
         {"the whole iteration: the iteration limit was reached",
          "the blocks, restarted from the start: ", "the state is the whole iteration's"})
        EXPECT_NE(report.message.find(part), std::string::npos) << report.message;
}

TEST(SparseSolver, BlocksComeInTheirOrderOfSolving) {
    sim::SparseSystem s;
    // row 0: u2 from u0 and u1; rows 1 and 2: u0 and u1 together; row 3: u3 from u2.
    s.rows = s.unknowns = 4;
    s.entryRow = {0, 0, 0, 1, 1, 2, 2, 3, 3};
    s.entryUnknown = {2, 0, 1, 0, 1, 0, 1, 3, 2};
    const std::vector<sim::Block> blocks = sim::Blocks(s);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(blocks[1].rows, std::vector<int>{0});
    EXPECT_EQ(blocks[1].unknowns, std::vector<int>{2});
    EXPECT_EQ(blocks[2].rows, std::vector<int>{3});
    EXPECT_EQ(blocks[2].unknowns, std::vector<int>{3});
}

// sqrt(sign * x) = 1, whose evaluation refuses the side of zero it is not defined on. From
// |x| = 9 the full Newton step (-12 sign) crosses zero: without a bound the refusal there
// shortens the step; kept on the start's side by the sign bound, the iteration finds the root
// without ever being refused.
TEST(SparseSolver, ASignBoundKeepsEveryStepOnItsSideOfZero) {
    for (const double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        double reached = sign * 9;
        int refused = 0;
        sim::SparseSystem s;
        s.rows = s.unknowns = 1;
        s.entryRow = {0};
        s.entryUnknown = {0};
        s.residuals = [&](const double* x, double* r) {
            if (sign * x[0] <= 0) return ++refused, -3;
            if (sign * x[0] < sign * reached) reached = x[0];
            r[0] = std::sqrt(sign * x[0]) - 1;
            return 0;
        };
        s.jacobian = [&](const double* x, double* v) {
            v[0] = sign / (2 * std::sqrt(sign * x[0]));
            return 0;
        };
        std::vector<double> x{sign * 9};
        const auto free = sim::Solve(s, x);
        ASSERT_TRUE(free.converged) << free.message;
        EXPECT_GT(refused, 0);

        s.signs = {2 * sign};
        x = {sign * 9};
        reached = x[0];
        refused = 0;
        const auto bounded = sim::Solve(s, x);
        ASSERT_TRUE(bounded.converged) << bounded.message;
        EXPECT_EQ(refused, 0);
        EXPECT_NEAR(x[0], sign, 1e-9);
        EXPECT_GT(sign * reached, 0);
        EXPECT_LT(sign * reached, 1);
    }
}

// x = 2e5 with the row evaluated to `noise` of its magnitude away from zero on either side (as a
// routine's value of that size carries its rounding, which no step removes): a
// row that holds to a few tens of rounding units of its terms is solved, though never to the
// tolerance 1e-9; one that stands a billionth of its terms off is not.
TEST(SparseSolver, ARowHoldsToTheRoundingOfItsTerms) {
    for (const double noise : {1e-14, 1e-9}) {
        sim::SparseSystem s;
        s.rows = s.unknowns = 1;
        s.entryRow = {0};
        s.entryUnknown = {0};
        s.residuals = [noise](const double* x, double* r) {
            r[0] = x[0] - 2e5 + (x[0] < 2e5 ? -2e5 : 2e5) * noise;
            return 0;
        };
        s.jacobian = [](const double*, double* v) {
            v[0] = 1;
            return 0;
        };
        std::vector<double> x{1.0};
        const sim::SolveReport report = sim::Solve(s, x);
        EXPECT_GT(report.residualNorm, 1e-9) << noise;
        EXPECT_EQ(report.converged, noise < 1e-12) << noise << ": " << report.message;
        EXPECT_NEAR(x[0], 2e5, 1e-8 + 4e5 * noise);
    }
}

// The same row at the rounding of its terms beside a row of small terms: the first iterate at
// which both hold (after one Newton step, the rows being linear) ends the solve, with that one
// step counted; the solver's own test, which the rounding never meets, would step on in it.
TEST(SparseSolver, TheSolveEndsAtTheFirstIterateWhoseRowsHold) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 2;
    s.entryRow = {0, 1};
    s.entryUnknown = {0, 1};
    int evaluations = 0;
    s.residuals = [&evaluations](const double* x, double* r) {
        ++evaluations;
        r[0] = x[0] - 2e5 + (evaluations % 2 ? -2e5 : 2e5) * 1e-14;
        r[1] = x[1] - 1.0;
        return 0;
    };
    s.jacobian = [](const double*, double* v) {
        v[0] = v[1] = 1;
        return 0;
    };
    std::vector<double> x{1.0, 0.0};
    const sim::SolveReport report = sim::Solve(s, x);
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(report.iterations, 1);
    EXPECT_FALSE(report.byBlocks);
    EXPECT_NEAR(x[0], 2e5, 1e-8);
    EXPECT_NEAR(x[1], 1.0, 1e-12);
}

// A row of small terms 1.7e-10 off beside a row of large terms that holds exactly at the start
// and, at every other point, stands at its rounding (1e-9 in 2e5): the Newton step brings the
// small row to zero, and the max-norm, which the rounding then leads, rises, so the line search
// would refuse every point along the step. A trial point whose rows hold ends the solve there,
// with its step counted.
TEST(SparseSolver, ATrialPointWhoseRowsHoldEndsTheSolve) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 2;
    s.entryRow = {0, 1};
    s.entryUnknown = {0, 1};
    const std::vector<double> start{2e5, 1.0 - 1.7e-10};
    s.residuals = [&start](const double* x, double* r) {
        const bool atStart = x[0] == start[0] && x[1] == start[1];
        r[0] = x[0] - 2e5 + (atStart ? 0.0 : 1e-9);
        r[1] = x[1] - 1.0;
        return 0;
    };
    s.jacobian = [](const double*, double* v) {
        v[0] = v[1] = 1;
        return 0;
    };
    std::vector<double> x = start;
    const sim::SolveReport report = sim::Solve(s, x, {1e-12, 200});
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(report.iterations, 1);
    EXPECT_NEAR(x[1], 1.0, 1e-15);
}

// x1 = 2 and x0 = 1 - k (x1 - 2)^2, x0 declared within 0 and 1 but let a little past 1 (as a
// smoothed row's answer may lie), and refused by its routine past 1 (a procedure flash given a
// vapour fraction beyond 1). From x0 at its bound the Newton step's linearisation puts it 1e-12
// past 1: held within its declared bound, that point holds. An unknown past its declared bound at
// a point refused for another unknown (x1 within a band, from the start 0.5 of the first case of
// ARefusalAtATrialPointShortensTheStep) is not held, and its answer just past 1 is reached.
TEST(SparseSolver, AnUnknownRefusedPastItsDeclaredBoundIsHeldWithinIt) {
    struct Case {
        const char* name;
        double answer; // of x0
        std::vector<double> start;
        bool refusedPastOne; // x0 > 1 refused, or x1 within 3 and 5
        long steps;          // at most
    };
    const double k = 1e-8, d = 1e-2; // the step's overshoot k d^2
    for (const Case& c : {Case{"refused past its bound", 1.0, {1.0, 2.0 + d}, true, 1},
                          Case{"refused for another", 1.0 + 1e-7, {1.0 + 5e-7, 0.5}, false, 20}}) {
        SCOPED_TRACE(c.name);
        sim::SparseSystem s;
        s.rows = s.unknowns = 2;
        s.entryRow = {0, 0, 1};
        s.entryUnknown = {0, 1, 1};
        int refused = 0;
        s.residuals = [&](const double* x, double* r) {
            if (c.refusedPastOne ? x[0] > 1.0 : x[1] > 3.0 && x[1] < 5.0) return ++refused, -7;
            r[0] = x[0] - c.answer + (c.refusedPastOne ? k * (x[1] - 2) * (x[1] - 2) : 0.0);
            r[1] = c.refusedPastOne ? x[1] - 2 : x[1] * x[1] - 4;
            return 0;
        };
        s.jacobian = [&](const double* x, double* v) {
            v[0] = 1;
            v[1] = c.refusedPastOne ? 2 * k * (x[1] - 2) : 0.0;
            v[2] = c.refusedPastOne ? 1 : 2 * x[1];
            return 0;
        };
        s.lower = {0.0, -10.0};
        s.upper = {1.0 + 1e-6, 10.0};
        s.declaredLower = {0.0, -10.0};
        s.declaredUpper = {1.0, 10.0};
        std::vector<double> x = c.start;
        const sim::SolveReport report = sim::Solve(s, x, {1e-12, 200});
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_FALSE(report.byBlocks);
        EXPECT_LE(report.iterations, c.steps);
        EXPECT_GE(refused, 1);
        EXPECT_NEAR(x[0], c.answer, 1e-13);
        EXPECT_NEAR(x[1], 2.0, 1e-12);
    }
}

// A vapour fraction given 0 whose row's root lies past its bound of 0 by the rounding of the
// other terms (x + 2.7e-15, as a bubble point's rows leave it): a Newton step to that root lands
// on the bound, where the row holds pinned, not a hundredth of the way back, from where each
// step went a hundredth as far again: 159 steps to the bound.
TEST(SparseSolver, AStepToARootPastABoundByItsRoundingLandsOnTheBound) {
    sim::SparseSystem s;
    s.rows = s.unknowns = 1;
    s.entryRow = {0};
    s.entryUnknown = {0};
    s.residuals = [](const double* x, double* r) {
        r[0] = x[0] + 2.7e-15;
        return 0;
    };
    s.jacobian = [](const double*, double* v) {
        v[0] = 1;
        return 0;
    };
    s.lower = s.declaredLower = {0.0};
    s.upper = s.declaredUpper = {1.0};
    std::vector<double> x = {4.56e-9};
    const sim::SolveReport report = sim::Solve(s, x, {});
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(report.iterations, 1);
    EXPECT_EQ(x[0], 0.0);
}

// An output y set to c clipped to [low, high] and, in a second row, to the clip of its manual
// value x, which a third row scales into z (as an on/off controller's output at steady state).
// The first row reads x too (the branch of a run, not in force here), with no slope. From x = 50,
// a library default that lies beyond a range that leaves it out, no row moves with x: the
// Jacobian is singular there. x is moved out from 50 until the clip moves with it, past a range
// narrower than the step too, and the solve reaches the clip of c: x = c within the range, and
// at the end the clip holds. A row that never reads x, in place of the clip of x, leaves x
// undetermined: the solve fails as singular, x where it stood.
TEST(SparseSolver, AnUnknownNoRowMovesAtTheStartIsMovedToWhereOneDoes) {
    const struct {
        double low, high, c;
    } cases[] = {{0, 100, 30},         {0, 40, 20},        {0, 40, 60},
                 {60, 100, 80},        {60, 100, 20},      {-50, -10, -30},
                 {-50, -10, 7},        {-100, 0, -150},    {1000, 1000.5, 1000.25},
                 {49.9, 49.95, 49.92}, {-1e9, -1e9 + 1, 0}};
    for (const bool clipped : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << ", " << c.c
                                            << (clipped ? "" : ", x read by no row"));
            const auto clip = [&](double v) { return std::clamp(v, c.low, c.high); };
            const auto slope = [&](double v) { return v > c.low && v < c.high ? 1.0 : 0.0; };
            sim::SparseSystem s;
            s.rows = s.unknowns = 3;
            s.entryRow = {0, 0, 1, 1, 2, 2};
            s.entryUnknown = {0, 1, 0, 1, 2, 1};
            s.residuals = [&](const double* x, double* r) {
                r[0] = x[0] - clip(c.c);
                r[1] = x[0] - (clipped ? clip(x[1]) : 2.0);
                r[2] = x[2] - 2 * x[1];
                return 0;
            };
            s.jacobian = [&](const double* x, double* v) {
                const double values[] = {1, 0, 1, clipped ? -slope(x[1]) : 0.0, 1, -2};
                std::copy(std::begin(values), std::end(values), v);
                return 0;
            };
            std::vector<double> x{1.0, 50.0, 100.0};
            const auto report = sim::Solve(s, x);
            if (!clipped) {
                EXPECT_FALSE(report.converged);
                EXPECT_EQ(x[1], 50.0);
                continue;
            }
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_NEAR(x[0], clip(c.c), 1e-9);
            EXPECT_NEAR(clip(x[1]), clip(c.c), 1e-9);
            if (c.c > c.low && c.c < c.high) {
                EXPECT_NEAR(x[1], c.c, 1e-9);
            }
            EXPECT_NEAR(x[2], 2 * x[1], 1e-9);
        }
}

// x0 = 22, x1 = exp(x0) and (x0 - 22) x2 = 0, from (1, 1, 5): the whole iteration stalls on the
// steep row, and the blocks solve x0 and x1. The last block's row then holds where it starts, for
// any x2: its slope in x2 is x0 - 22 = 0. Its x2 of 5 is no answer, and the solve says so.
TEST(SparseSolver, ABlockThatHoldsForAnyValueOfItsUnknownIsNotSolved) {
    sim::SparseSystem s = steepSystem();
    s.rows = s.unknowns = 3;
    s.entryRow.insert(s.entryRow.end(), {2, 2});
    s.entryUnknown.insert(s.entryUnknown.end(), {0, 2});
    s.residuals = [steep = s.residuals](const double* x, double* r) {
        r[2] = (x[0] - 22) * x[2];
        return steep(x, r);
    };
    s.jacobian = [steep = s.jacobian](const double* x, double* v) {
        v[3] = x[2];
        v[4] = x[0] - 22;
        return steep(x, v);
    };
    std::vector<double> x{1.0, 1.0, 5.0};
    const auto report = sim::Solve(s, x, {.tolerance = 1e-9, .maxIterations = 200});
    EXPECT_TRUE(report.byBlocks);
    EXPECT_FALSE(report.converged);
    EXPECT_NE(report.message.find("undetermined"), std::string::npos) << report.message;
}
