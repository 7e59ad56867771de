// Runs that go on from where the run before ended: each flowsheet cut at a point of its course and
// continued with nothing changed between, against the same run made in one piece (its rows and
// events within 10 rtol of each column's scale and of the time), a delay's history and a pending
// delayed jump carried across the cut; an end time that does not lie past the clock refused; a
// build or a solve starting the clock at 0 again.
#include "same_course.h"
#include "sheet_helpers.h"
#include "tank_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace continued_runs {

using dynamic_test::Adopt;
using dynamic_test::Feed;
using dynamic_test::Set;

// A flowsheet of the tests', its recorded paths, its end and where a run of it is cut.
struct Course {
    const char* name;
    std::function<void(sim::Flowsheet&)> build;
    std::vector<std::string> record;
    double end, cut, interval;
};

// A lag from 0.75 toward 0.25.
void LagTo25(sim::Flowsheet& s) {
    Adopt<dynamic_test::Lag>(s, "M");
    Set(s, {{"M.X", 0.75}, {"M.U", 0.25}});
    ASSERT_TRUE(s.Build()) << s.Error();
}

// A pulse from 0.2 to 0.4 h, lagged after a delay of 0.5 h: the cut at 0.5 h lies between the
// pulse and its arrival at the lag, which only the delay's history carries across.
void DelayedPulse(sim::Flowsheet& s) {
    Adopt<dynamic_test::Pulse>(s, "P");
    Adopt<dynamic_test::DelayedLag>(s, "D");
    ASSERT_TRUE(s.Build()) << s.Error();
    Feed(s, "P.OUT", "D.U");
    Set(s, {{"P.ON", 0.2}, {"P.OFF", 0.4}, {"D.X", 0.0}});
    ASSERT_TRUE(s.Build()) << s.Error();
}

// The example's tank under its on/off controller, cut between two switches.
void OnOffLoop(sim::Flowsheet& s) {
    dynamic_test::TankLoop(s, dynamic_test::Loop{}, 40.0);
}

const Course kCourses[] = {
    {"a lag", LagTo25, {"M.X"}, 2.0, 0.73, 0.1},
    {"a delayed pulse", DelayedPulse, {"D.X", "P.OUT"}, 1.5, 0.5, 0.05},
    {"an on/off loop", OnOffLoop, {"TANK.T", "TC.PVSF", "TC.OP"}, 0.3, 0.137, 0.01},
};

sim::DynamicOptions CourseOptions(const Course& c, double end, double rtol) {
    sim::DynamicOptions o;
    o.endTime = end;
    o.interval = c.interval;
    o.relativeTolerance = rtol;
    o.record = c.record;
    return o;
}

class ContinuedRuns : public testing::TestWithParam<double> {};

TEST_P(ContinuedRuns, GoOnAsTheSameRunMadeInOnePiece) {
    const double rtol = GetParam();
    sim::Library library{TOLVANE_LIBRARY_PATH};
    for (const Course& c : kCourses) {
        SCOPED_TRACE(c.name);
        sim::Flowsheet whole{&library}, cut{&library};
        ASSERT_NO_FATAL_FAILURE(c.build(whole));
        ASSERT_NO_FATAL_FAILURE(c.build(cut));
        const sim::DynamicReport one = whole.RunDynamic(CourseOptions(c, c.end, rtol));
        ASSERT_TRUE(one.completed) << one.message;
        const sim::DynamicReport first = cut.RunDynamic(CourseOptions(c, c.cut, rtol));
        ASSERT_TRUE(first.completed) << first.message;
        const sim::DynamicReport then = cut.RunDynamic(CourseOptions(c, c.end, rtol));
        ASSERT_TRUE(then.completed) << then.message;
        EXPECT_EQ(then.startTime, c.cut);
        ASSERT_FALSE(then.table.times.empty());
        EXPECT_EQ(then.table.times.front(), c.cut);
        EXPECT_EQ(then.table.times.back(), c.end);
        // The continued run keeps the state the first ended at: its initialisation moves nothing
        // but the states' rates.
        EXPECT_LE(then.initialisation.iterations, 1);
        dynamic_test::SameCourse(one, {&first, &then}, rtol);
    }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ContinuedRuns, testing::Values(1e-6, 1e-10),
                         [](const testing::TestParamInfo<double>& info) {
                             return "rtol" +
                                    std::to_string(static_cast<int>(-std::log10(info.param) + 0.5));
                         });

// The delayed pulse's events: the pulse's edges and their arrivals half an hour later, the
// arrivals in the continued run, which only the first run's history holds.
TEST(ContinuedRuns, CarryTheDelaysHistoryAndThePendingJumps) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(DelayedPulse(s));
    const Course& c = kCourses[1];
    const sim::DynamicReport first = s.RunDynamic(CourseOptions(c, c.cut, 1e-8));
    ASSERT_TRUE(first.completed) << first.message;
    const sim::DynamicReport then = s.RunDynamic(CourseOptions(c, c.end, 1e-8));
    ASSERT_TRUE(then.completed) << then.message;
    ASSERT_EQ(first.eventTimes.size(), 2u);
    EXPECT_NEAR(first.eventTimes[0], 0.2, 1e-9);
    EXPECT_NEAR(first.eventTimes[1], 0.4, 1e-9);
    ASSERT_EQ(then.eventTimes.size(), 2u);
    EXPECT_NEAR(then.eventTimes[0], 0.7, 1e-9);
    EXPECT_NEAR(then.eventTimes[1], 0.9, 1e-9);
    // The lag, at 0 until the pulse arrives, is 1 - exp(-(t - 0.7)/0.5) at its end.
    const std::vector<double> x = then.table.Column("D.X");
    const size_t row =
        static_cast<size_t>(std::find(then.table.times.begin(), then.table.times.end(), 0.9) -
                            then.table.times.begin());
    ASSERT_LT(row, x.size());
    EXPECT_NEAR(x[row], 1 - std::exp(-0.2 / 0.5), 1e-6);
    EXPECT_NEAR(then.table.Column("D.X").front(), 0.0, 1e-12);
}

// An end time at or before the clock is refused, nothing changed, the clock where it stood; a
// build or a solve starts the next run at 0.
TEST(ContinuedRuns, RefuseAnEndBeforeTheClockAndStartAt0AfterABuildOrASolve) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    const Course& c = kCourses[0];
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(c.build(s));
    ASSERT_TRUE(s.RunDynamic(CourseOptions(c, 0.5, 1e-8)).completed);
    const double x = s.Variables().front().value;
    for (const double end : {0.5, 0.3}) {
        const sim::DynamicReport refused = s.RunDynamic(CourseOptions(c, end, 1e-8));
        EXPECT_FALSE(refused.completed);
        EXPECT_EQ(refused.status, -1);
        EXPECT_NE(refused.message.find("does not lie past the model time 0.5 the run goes on from"),
                  std::string::npos)
            << refused.message;
        EXPECT_TRUE(refused.table.times.empty());
        EXPECT_EQ(s.Variables().front().value, x);
    }
    const sim::DynamicReport then = s.RunDynamic(CourseOptions(c, 1.0, 1e-8));
    ASSERT_TRUE(then.completed) << then.message;
    EXPECT_EQ(then.startTime, 0.5);
    // From X = 0.75 toward 0.25 with TAU = 0.5 h.
    EXPECT_NEAR(then.table.Column("M.X").back(), 0.25 + 0.5 * std::exp(-2.0), 1e-6);
    const struct {
        const char* what;
        std::function<bool(sim::Flowsheet&)> restart;
    } restarts[] = {
        {"a build", [](sim::Flowsheet& f) { return f.Build(); }},
        {"a solve", [](sim::Flowsheet& f) { return f.Solve().converged; }},
    };
    for (const auto& r : restarts) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(r.restart(s)) << s.Error();
        const sim::DynamicReport again = s.RunDynamic(CourseOptions(c, 0.5, 1e-8));
        ASSERT_TRUE(again.completed) << again.message;
        EXPECT_EQ(again.startTime, 0.0);
        EXPECT_EQ(again.table.times.front(), 0.0);
    }
}

} // namespace continued_runs
