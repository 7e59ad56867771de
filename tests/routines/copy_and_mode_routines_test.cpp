// The pass-through copies and the solution-mode and run-mode queries.
#include "routine_harness.h"

#include "zebexp/simulation_mode.h"

#include <gtest/gtest.h>

namespace routines_test {
namespace {

// EXPECT_EQ on doubles is exact here: a copy does no arithmetic, so even 1e300 must come back bit
// for bit, without a tolerance.
TEST(CopyRoutines, ScalarCopyGivesTheInput) {
    RoutineLibrary lib("tolvane");
    for (double x : {0.0, -3.25, 1e300, 6.02214076e23}) {
        ArgumentBlock b;
        b.Real(x).ScalarOutput();
        ASSERT_EQ(b.Call14(lib.Form14("TX55IF_spcopy1")), RK_IFAIL_SUCCESS);
        EXPECT_EQ(b.Output(), x);
    }
}

TEST(CopyRoutines, VectorCopyGivesTheInputElementForElement) {
    RoutineLibrary lib("tolvane");
    const std::vector<double> z = {0.25, 0.5, 0.125, 0.125};
    ArgumentBlock b;
    b.Reals(z).ArrayOutput(4);
    ASSERT_EQ(b.Call14(lib.Form14("TX55IF_spcopyz")), RK_IFAIL_SUCCESS);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(b.Output(k), z[k]);
}

TEST(CopyRoutines, VectorCopyOfUnequalLengthsFails) {
    RoutineLibrary lib("tolvane");
    ArgumentBlock b;
    // Three input elements against two output elements; the routine can see the mismatch through
    // the dimension arrays that the harness passes.
    b.Reals({1.0, 2.0, 3.0}).ArrayOutput(2);
    EXPECT_NE(b.Call14(lib.Form14("TX55IF_spcopyz")), RK_IFAIL_SUCCESS);
}

TEST(CopyRoutines, ScalarCopyOfAnArrayFails) {
    RoutineLibrary lib("tolvane");
    ArgumentBlock b;
    b.Reals({1.0, 2.0}).ScalarOutput();
    EXPECT_NE(b.Call14(lib.Form14("TX55IF_spcopy1")), RK_IFAIL_SUCCESS);
}

// The simulation mode is set through a free function and outlives a test, so the fixture puts it
// back to steady state after each one.
class ModeRoutines : public ::testing::Test {
protected:
    // Runs also when a failed ASSERT leaves the test body early, which a reset at the end of the
    // body would not.
    void TearDown() override { zeb::SetSimulationMode(zeb::kSteadyState); }
};

TEST_F(ModeRoutines, FollowTheModeTheHostSets) {
    struct Case {
        int mode;
        double solution;
        double run;
    };
    // Initialisation is the row that tells the two routines apart: the solution mode is 3 while
    // the run mode stays 2, as in dynamic runs.
    const Case cases[] = {
        {zeb::kSteadyState, 1.0, 1.0},
        {zeb::kDynamic, 2.0, 2.0},
        {zeb::kInitialisation, 3.0, 2.0},
    };
    RoutineLibrary lib("tolvane");
    // Neither routine takes an input. Both blocks are reused over the cases, so a stale output
    // from the previous mode would show up as a mismatch.
    ArgumentBlock solution, run;
    solution.ScalarOutput();
    run.ScalarOutput();
    for (const Case& c : cases) {
        ASSERT_TRUE(zeb::SetSimulationMode(c.mode));
        ASSERT_EQ(solution.Call14(lib.Form14("TX55IF_spsolmod")), RK_IFAIL_SUCCESS);
        ASSERT_EQ(run.Call14(lib.Form14("TX55IF_sprmod")), RK_IFAIL_SUCCESS);
        EXPECT_EQ(solution.Output(), c.solution) << c.mode;
        EXPECT_EQ(run.Output(), c.run) << c.mode;
    }
}

TEST_F(ModeRoutines, UnknownModeIsRefusedAndKeepsTheMode) {
    // Set first, so that the last check can tell a kept mode from the steady state the fixture
    // restores.
    ASSERT_TRUE(zeb::SetSimulationMode(zeb::kDynamic));
    EXPECT_FALSE(zeb::SetSimulationMode(0));
    EXPECT_FALSE(zeb::SetSimulationMode(4));
    EXPECT_EQ(zeb::SimulationMode(), zeb::kDynamic);
}

} // namespace
} // namespace routines_test
