// The time-data block and its task: members, the sample times and data set, the one equation,
// assignments that never reach an element before it exists, the task's empty container, the
// generic checks, and a solve.
#include "controls/time_data.h"

#include "block_fixture.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using controltest::Block;
using controltest::Set;
using controltest::User;
using testing::ElementsAre;

extern "C" RK_TIMEDATA* TIMEDATAFactory();

namespace {

using TimeData = Block<RK_TIMEDATA>;

TEST(TimeData, RegistersItsTaskAndMembers) {
    RK_TIMEDATA d;
    EXPECT_THAT(controltest::PropertyNames(d),
                ElementsAre("DOIT", "SAMPLE_TIME", "NPTS", "MODE", "OUTPUT_", "RK_ARRAY_SET1",
                            "ARRAY", "TIMESET", "X", "DUMMY"));
    EXPECT_STREQ(d.SAMPLE_TIME.Description(), "seconds b/w data points");
    EXPECT_STREQ(d.X.Description(), "data point");
    EXPECT_FALSE(d.DOIT.HasDescription());
    EXPECT_TRUE(d.ContainerDerivesFrom("model timedata\t2006.5"));
    RK_TIMEDATA* made = TIMEDATAFactory();
    ASSERT_NE(made, nullptr);
    made->Release();
}

std::vector<int> Elements(const RK_SetBase& set) {
    return set.Value().Integers();
}

// The defaults: one point at time 0, stepping, the output fixed at the first data point.
TEST(TimeData, StartsTheOutputAtTheFirstDataPoint) {
    TimeData t([](RK_TIMEDATA& d) {
        d.SetDims();
        ASSERT_EQ(d.ExecuteAssignments(100, 0), 0);
        ASSERT_EQ(d.ExecuteAssignments(100, 0), 0);
        User(d.X(0), 2.5);
    });
    RK_TIMEDATA& d = t.b;
    EXPECT_EQ(d.NPTS.Integer(), 1);
    EXPECT_EQ(d.SAMPLE_TIME.Integer(), 36);
    EXPECT_EQ(d.SAMPLE_TIME.LOWER().Real(), 1);
    EXPECT_EQ(d.NPTS.UPPER().Real(), 32767);
    EXPECT_STREQ(d.MODE.String(), "Step");
    EXPECT_THAT(d.MODE.VALID().Text().Strings(), ElementsAre("Ramp", "Step"));
    EXPECT_EQ(Elements(d.TIMESET), std::vector<int>{0});
    EXPECT_EQ(d.OUTPUT_.CurrSpec(), RK_FIXED);
    EXPECT_EQ(d.OUTPUT_.v(), 2.5);
    EXPECT_EQ(t.structure.rows, 1);
    Set(d.DUMMY, 7);
    EXPECT_EQ(t.Residuals(), std::vector<double>{7 - (2.5 + 2.5)});
    EXPECT_EQ(t.Jacobian(), (std::vector<double>{1, -1, -1}));
    support::Recording recording;
    support::SetUp(d);
    EXPECT_THAT(recording.Texts(&d, {"AddOp", "AddTerm"}),
                ElementsAre("AddOp 20 0", "AddTerm DUMMY 0", "AddOp 19 0", "AddOp 44 0",
                            "AddTerm X.0 0", "AddOp 0 0", "AddTerm OUTPUT_ 0"));
}

TEST(TimeData, SamplesAtMultiplesOfTheSampleTime) {
    TimeData t([](RK_TIMEDATA& d) { User(d.NPTS, 3); });
    RK_TIMEDATA& d = t.b;
    EXPECT_EQ(Elements(d.RK_ARRAY_SET1), (std::vector<int>{0, 1, 2}));
    for (int i : {0, 1, 2}) EXPECT_EQ(d.ARRAY(i).Integer(), 36 * i);
    EXPECT_EQ(Elements(d.TIMESET), (std::vector<int>{0, 36, 72}));
    EXPECT_EQ(d.X.ElementCount(), 3);
    EXPECT_EQ(t.Jacobian(), (std::vector<double>{1, -1, -1, -1, -1}));
    support::CheckEquations(d, {[&] { Set(d.X(36), 4); }});
}

// The number of points changes in the first pass, after the index set took the old count: the
// assignments reach the elements the set holds, and the host's next assignments the new ones.
TEST(TimeData, AssignmentsNeverReachAnElementBeforeItExists) {
    for (int points : {0, 4, 2}) {
        SCOPED_TRACE(points);
        RK_GlobalRegistry registry;
        RK_TIMEDATA d;
        if (points) User(d.NPTS, points);
        d.SetDims();
        testing::internal::CaptureStdout();
        EXPECT_EQ(d.ExecuteAssignments(100, 0), 0);
        controltest::Assign(d);
        if (points == 2) {
            User(d.NPTS, 1);
            controltest::Assign(d);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        const int n = points == 4 ? 4 : 1;
        EXPECT_EQ(d.ARRAY.ElementCount(), n);
        EXPECT_EQ(d.X.ElementCount(), n);
        EXPECT_EQ(Elements(d.TIMESET).size(), static_cast<size_t>(n));
    }
}

// A count beyond its bounds would make sample times past the range of an integer: the
// assignments refuse it, naming both values, and set no sample time.
TEST(TimeData, RefusesCountsBeyondTheirBounds) {
    for (const auto& [points, spacing] :
         {std::pair{40000, 36}, std::pair{3, 70000}, std::pair{3, 0}, std::pair{-2, 36}}) {
        SCOPED_TRACE(points);
        RK_GlobalRegistry registry;
        RK_TIMEDATA d;
        User(d.NPTS, points);
        User(d.SAMPLE_TIME, spacing);
        d.SetDims();
        testing::internal::CaptureStdout();
        EXPECT_EQ(d.ExecuteAssignments(100, 0), tolvane::kAssignmentFailed);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("NPTS (" + std::to_string(points) + ") and SAMPLE_TIME (" +
                               std::to_string(spacing) + ") must lie between 1 and 32767"),
                  std::string::npos)
            << printed;
        EXPECT_EQ(Elements(d.TIMESET), std::vector<int>{});
    }
}

// The task's body: a step holds each point to the next sample time, a ramp moves linearly; the
// host names the piece, so that at a sample time the value to its left and the one to its right
// can both be had, and a piece taken a rounding before its time starts at its own point; past the
// last point the last value holds.
TEST(TimeData, TheTaskStepsOrRampsThroughItsTable) {
    RK_DOIT::Table table{{0, 36, 72}, {1.5, 4, -2}};
    struct Case {
        bool ramp;
        double seconds;
        size_t piece;
        double output;
    };
    const Case cases[] = {
        {false, 0, 0, 1.5},       {false, 35.9, 0, 1.5}, {false, 36, 0, 1.5}, {false, 36, 1, 4},
        {false, 100, 2, -2},      {true, 18, 0, 2.75},   {true, 36, 0, 4},    {true, 54, 1, 1},
        {true, 1000, 2, -2},      {true, 1000, 7, -2},   {false, -5, 0, 1.5}, {true, -5, 0, 1.5},
        {true, 36 - 1e-11, 1, 4},
    };
    for (const Case& c : cases) {
        table.ramp = c.ramp;
        EXPECT_EQ(RK_DOIT::Output(table, c.piece, c.seconds), c.output)
            << c.ramp << " " << c.seconds << " " << c.piece;
    }
}

TEST(TimeData, TheTaskIsAnEmptyContainer) {
    RK_DOIT task;
    EXPECT_TRUE(task.Properties().empty());
    EXPECT_STREQ(task.RK_DefaultDESCRIPTION(), "DOIT\t2006.5");
    EXPECT_TRUE(task.ContainerDerivesFrom("doit\t2006.5"));
    EXPECT_FALSE(task.ContainerDerivesFrom(RK_GENERICMODEL::RK_ContainerId()));
    EXPECT_FALSE(task.ContainerDerivesFrom("Model DOIT\t2006.5"));
    const auto s = support::Build(task);
    EXPECT_EQ(s.rows, 0);
    EXPECT_EQ(task.Level().m_nLocalNZs, 0);
    double none[1] = {-7};
    EXPECT_EQ(task.Residuals(none, 0, 5), 5);
    EXPECT_EQ(task.Jacobian(none, 0, 5), 5);
    EXPECT_EQ(none[0], -7);
}

TEST(TimeData, SolvesForItsDummyOnTheDriver) {
    controltest::OnDriver d("TIMEDATA");
    d.Set({{"NPTS", 2}});
    d.Set({{"X.0", 1.5}, {"X.36", 4}, {"OUTPUT_", 1.5}});
    d.Solve();
    EXPECT_EQ(d["DUMMY"], 7);
}

} // namespace
