// Dynamic runs through many switches at tight and loose tolerances alike: each case builds a
// small flowsheet from the library's defaults, runs it at relative tolerances from 1e-6 to 1e-10
// and compares its events with switching times worked out by hand. A run takes no more events
// than it has switches, but for two: an event handled is never found again where the run goes on.
#include "first_order_models.h"
#include "onoff_by_hand.h"
#include "sheet_helpers.h"
#include "switch_events.h"
#include "tank_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using dynamic_test::Adopt;
using dynamic_test::ByHand;
using dynamic_test::CheckEvents;
using dynamic_test::Feed;
using dynamic_test::HandRun;
using dynamic_test::Loop;
using dynamic_test::LoopState;
using dynamic_test::Set;
using dynamic_test::TankLoop;

double Value(const sim::Flowsheet& sheet, const char* path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : NAN;
}

sim::DynamicReport Run(sim::Flowsheet& s, sim::DynamicOptions options, double endTime) {
    options.endTime = endTime;
    options.interval = 0.01;
    options.record = {"TANK.T", "TC.SP", "TC.OP"};
    return s.RunDynamic(options);
}

// A run of the loop from the library's defaults against the one worked by hand.
void LoopFromDefaults(const Loop& loop, double start, const sim::DynamicOptions& options) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    TankLoop(s, loop, start);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const double end = 0.5;
    const sim::DynamicReport r = Run(s, options, end);
    ASSERT_TRUE(r.completed) << r.message;
    // The output starts at 50 and the filter at rest on the temperature.
    const HandRun hand = ByHand(loop, {50.0, start, start, 50.0}, end);
    EXPECT_GE(hand.outputSwitches, 50);
    CheckEvents(r, hand.switches);
}

void Heater(const sim::DynamicOptions& options) {
    LoopFromDefaults(Loop{}, 40.0, options);
}

// A cooler: the tank warms toward 80 and its output cools it by 0.6 per percent, direct action.
void Cooler(const sim::DynamicOptions& options) {
    Loop loop;
    loop.ambient = 80.0;
    loop.gain = -0.6;
    loop.reverse = false;
    LoopFromDefaults(loop, 60.0, options);
}

// In manual at 70 % the tank warms toward 62 and the set point tracks it; switched to automatic,
// the controller holds the tank around the set point it tracked to, the run going on from 0.1 h
// with every state where the first left it.
void TrackingThenAutomatic(const sim::DynamicOptions& options) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    Loop loop;
    TankLoop(s, loop, 40.0);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    Set(s, {{"TC.AUTOMAN", 1.0}, {"TC.OPMAN", 70.0}});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    loop.manual = true;
    const HandRun manual = ByHand(loop, {70.0, 40.0, 40.0, 50.0}, 0.1);
    sim::DynamicReport r = Run(s, options, 0.1);
    ASSERT_TRUE(r.completed) << r.message;
    CheckEvents(r, manual.switches);
    EXPECT_NEAR(r.table.Column("TC.SP").back(), manual.end.setPoint, 1e-3);
    EXPECT_NEAR(r.table.Column("TANK.T").back(), manual.end.temperature, 1e-3);

    ASSERT_TRUE(s.SetValue("TC.AUTOMAN", 0.0));
    loop.manual = false;
    const double t = Value(s, "TANK.T"), sp = Value(s, "TC.SP");
    const HandRun automatic =
        ByHand(loop, {Value(s, "TC.OPMAN"), t, Value(s, "TC.PVSF"), sp}, 0.3, 0.1);
    EXPECT_GE(automatic.outputSwitches, 10);
    r = Run(s, options, 0.3);
    ASSERT_TRUE(r.completed) << r.message;
    CheckEvents(r, automatic.switches);
}

// The loop solved at steady state in manual from the defaults, its steady output 70 %: the tank
// settles at 20 + 0.6 OPMAN. Then, in automatic with the set point at 50, it cools into its band.
void SteadyInManualThenRun(const sim::DynamicOptions& options) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    TankLoop(s, Loop{}, 40.0);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    Set(s, {{"TC.AUTOMAN", 1.0}, {"TC.OPSS", 70.0}});
    const sim::SolveReport solved = s.Solve();
    ASSERT_TRUE(solved.converged) << solved.message;
    EXPECT_EQ(Value(s, "TC.SOLMODE"), 1.0);
    EXPECT_NEAR(Value(s, "TC.OPMAN"), 70.0, 1e-9);
    EXPECT_NEAR(Value(s, "TANK.T"), 20 + 0.6 * Value(s, "TC.OPMAN"), 1e-9);

    Set(s, {{"TC.AUTOMAN", 0.0}, {"TC.SP", 50.0}});
    const HandRun hand = ByHand(Loop{}, {70.0, 62.0, 62.0, 50.0}, 0.2);
    EXPECT_GE(hand.outputSwitches, 10);
    const sim::DynamicReport r = Run(s, options, 0.2);
    ASSERT_TRUE(r.completed) << r.message;
    CheckEvents(r, hand.switches);
}

// Three on-delay gates of 5 s, each given one pulse 20 s after the last, of 3, 5 and 8 s: the
// pulse as long as the delay or shorter never reaches the output, the longer one reaches it
// from 5 s after its rise to its fall.
void OnDelayOnPulses(const sim::DynamicOptions& options) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    const double second = 1.0 / 3600, delay = 5 * second;
    const double widths[] = {3 * second, 5 * second, 8 * second};
    std::vector<double> switches;
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1), pulse = "P" + n, gate = "G" + n;
        Adopt<dynamic_test::Pulse>(s, pulse.c_str());
        ASSERT_TRUE(s.Add("LOGICGATE", gate)) << s.Error();
        ASSERT_TRUE(s.SetText(gate + ".LOGICGA", "OnDelay"));
    }
    ASSERT_TRUE(s.Build()) << s.Error();
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1), pulse = "P" + n, gate = "G" + n;
        Feed(s, (pulse + ".OUT").c_str(), (gate + ".INPUT_.1").c_str());
        const double on = (20 + 20 * k) * second, off = on + widths[k];
        ASSERT_TRUE(s.SetValue(pulse + ".ON", on));
        ASSERT_TRUE(s.SetValue(pulse + ".OFF", off));
        ASSERT_TRUE(s.SetValue(gate + ".DURATION", 1.0 / 12));
        // The pulse's edges, and each edge again a delay later.
        for (const double t : {on, off, on + delay, off + delay})
            if (std::find(switches.begin(), switches.end(), t) == switches.end())
                switches.push_back(t);
    }
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(s.Build()) << s.Error();
    sim::DynamicOptions o = options;
    o.endTime = 100 * second;
    o.interval = second;
    o.record = {"G1.OUTPUT_", "G2.OUTPUT_", "G3.OUTPUT_"};
    const sim::DynamicReport r = s.RunDynamic(o);
    ASSERT_TRUE(r.completed) << r.message;
    CheckEvents(r, switches, 1e-9);
    for (int k = 0; k < 3; ++k) {
        const double on = (20 + 20 * k) * second + delay, off = on - delay + widths[k];
        const std::vector<double> out = r.table.Column(o.record[k]);
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = r.table.times[i];
            if (std::fabs(t - on) < 1e-9 || std::fabs(t - off) < 1e-9) continue;
            EXPECT_EQ(out[i], t > on && t < off ? 1.0 : 0.0) << o.record[k] << " at " << t;
        }
    }
}

// The latch's memory follows its data with a 2 s filter once enabled at 0.1 h: its output is
// set where the memory passes one half, and reset likewise after the data falls at 0.3 h.
void LatchSetAndReset(const sim::DynamicOptions& options) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    dynamic_test::LatchOnData(s);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(s.Build()) << s.Error();
    const double filter = 2.0 / 3600, set = 0.1 + filter * std::log(2.0);
    // At 0.3 h the memory is 1 - exp(-0.2 h / 2 s): 1 to the last digit.
    const double reset = 0.3 + filter * std::log(2.0);
    sim::DynamicOptions o = options;
    o.endTime = 0.5;
    o.interval = 0.05;
    o.record = {"G.OUTPUT_"};
    const sim::DynamicReport r = s.RunDynamic(o);
    ASSERT_TRUE(r.completed) << r.message;
    CheckEvents(r, {0.1, set, 0.3, reset});
    const std::vector<double> out = r.table.Column("G.OUTPUT_");
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = r.table.times[i];
        EXPECT_EQ(out[i], t > set && t < reset ? 1.0 : 0.0) << t;
    }
}

// Values the controller's rows cannot use, refused before a solve or a run with the parameter
// named: its ranges empty or reversed, and in automatic, before a run, an empty dead band.
void Refusals(const sim::DynamicOptions& options) {
    struct Row {
        std::vector<dynamic_test::Setting> settings;
        bool solveRefused;
        const char* named;
    };
    const Row rows[] = {
        {{{"TC.OPMIN", 100.0}}, true, "the fixed OPMAX = 100 is not above OPMIN = 100"},
        {{{"TC.OPMIN", 60.0}, {"TC.OPMAX", 40.0}},
         true,
         "the fixed OPMAX = 40 is not above OPMIN = 60"},
        {{{"TC.PVMAX", 0.0}}, true, "the fixed PVMAX = 0 is not above PVMIN = 0"},
        {{{"TC.DBLOW", -5.0}}, false, "the fixed DBLOW = -5, DBHI = 1 sum to -4, not above zero"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.named);
        sim::Library library{TOLVANE_LIBRARY_PATH};
        sim::Flowsheet s{&library};
        TankLoop(s, Loop{}, 40.0);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        for (const auto& [path, value] : row.settings) ASSERT_TRUE(s.SetValue(path, value));
        // In manual the steady state has a solution whatever the dead band.
        ASSERT_TRUE(s.SetValue("TC.AUTOMAN", 1.0));
        const sim::SolveReport solved = s.Solve();
        EXPECT_EQ(solved.converged, !row.solveRefused);
        if (row.solveRefused) {
            EXPECT_NE(s.Error().find(row.named), std::string::npos) << s.Error();
        }
        ASSERT_TRUE(s.SetValue("TC.AUTOMAN", 0.0));
        const sim::DynamicReport r = Run(s, options, 0.01);
        EXPECT_FALSE(r.completed);
        EXPECT_NE(r.message.find(row.named), std::string::npos) << r.message;
    }
}

struct RunCase {
    const char* name;
    void (*run)(const sim::DynamicOptions&);
};

const RunCase kRunCases[] = {
    {"Heater", Heater},
    {"Cooler", Cooler},
    {"TrackingThenAutomatic", TrackingThenAutomatic},
    {"SteadyInManualThenRun", SteadyInManualThenRun},
    {"OnDelayOnPulses", OnDelayOnPulses},
    {"LatchSetAndReset", LatchSetAndReset},
    {"Refusals", Refusals},
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class ToleranceRuns : public testing::TestWithParam<std::tuple<RunCase, double>> {};

TEST_P(ToleranceRuns, SwitchWhereWorkedByHandWithOneEventEach) {
    const auto& [c, tolerance] = GetParam();
    sim::DynamicOptions options;
    options.relativeTolerance = tolerance;
    options.absoluteTolerance = tolerance / 100;
    c.run(options);
}

INSTANTIATE_TEST_SUITE_P(
    Tolerances, ToleranceRuns,
    testing::Combine(testing::ValuesIn(kRunCases), testing::Values(1e-6, 1e-8, 1e-10)),
    [](const testing::TestParamInfo<std::tuple<RunCase, double>>& info) {
        return std::string(std::get<0>(info.param).name) + "_rtol" +
               std::to_string(static_cast<int>(-std::log10(std::get<1>(info.param)) + 0.5));
    });

} // namespace
