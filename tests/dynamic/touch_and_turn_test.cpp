// Comparators whose input comes within the band of their threshold where an event finds them: the
// band the driver holds a switching function in after an event, the relative tolerance times the
// threshold plus the absolute tolerance. An input that touches its threshold and turns back: a
// running total whose rate a pulse turns moves at 1 per hour towards the threshold 50, lies a depth
// past it (or short of it) at the turn, moves back, and turns again to pass the threshold for good.
// Two comparators on one ramp whose thresholds lie within a band of each other: the first one's
// event finds the other within its band, short of or past its threshold. Swept over the depths and
// offsets in bands, `GT`, `LT`, `GE` and `LE`, inputs from below and from above, and relative
// tolerances 1e-6, 1e-8 and 1e-10: each output row is the comparison of the input's closed form,
// each switch has an event of its own within 100 rtol of the larger of its time and an hour, and a
// run takes at most two events beyond its switches (the pulse's among them). The sanitized build
// runs a fixed slice of the points.
#include "first_order_models.h"
#include "sheet_helpers.h"
#include "switch_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace touch_and_turn {

using dynamic_test::Adopt;
using dynamic_test::Feed;
using dynamic_test::Set;

struct Operation {
    const char* name;
    bool (*holds)(double input, double threshold);
};

const Operation kOperations[] = {
    {"GT", [](double a, double b) { return a > b; }},
    {"LT", [](double a, double b) { return a < b; }},
    {"GE", [](double a, double b) { return a >= b; }},
    {"LE", [](double a, double b) { return a <= b; }},
};

const double kTolerances[] = {1e-6, 1e-8, 1e-10};

constexpr double kThreshold = 50.0, kEnd = 1.0, kInterval = 0.05;

double Band(double tolerance) {
    return tolerance * kThreshold + tolerance / 100;
}

using dynamic_test::Allowance;

sim::DynamicReport Run(sim::Flowsheet& s, double tolerance, std::vector<std::string> record) {
    return s.RunDynamic(dynamic_test::RunOptions(kEnd, kInterval, tolerance, std::move(record)));
}

// Each switch has an event of its own, the run at most two events beyond its switches, and each row
// of the output `path` is the comparison of `input`, a closed form, with `threshold`.
template <class Input>
void Check(const sim::DynamicReport& r, double tolerance, const std::vector<double>& switches,
           const Operation& op, const char* path, Input input, double threshold) {
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_EQ(r.reachedTime, kEnd);
    dynamic_test::CheckEvents(r, switches, [&](double t) { return Allowance(tolerance, t); });
    const std::vector<double> out = r.table.Column(path);
    ASSERT_EQ(out.size(), r.table.times.size());
    for (size_t k = 0; k < out.size(); ++k) {
        const double t = r.table.times[k];
        // The rows lie clear of the switches, so that each row has one answer.
        for (const double s : switches)
            ASSERT_GT(std::fabs(t - s), Allowance(tolerance, s)) << "the row at " << t << " h";
        EXPECT_EQ(out[k], op.holds(input(t), threshold) ? 1.0 : 0.0) << path << " at " << t;
    }
}

// Rising (1) or falling (-1) at the start.
const double kDirections[] = {1.0, -1.0};

#ifdef TOLVANE_SANITIZED_SLICE
constexpr bool kSlice = true;
#else
constexpr bool kSlice = false;
#endif

// Runs `point` at each operation and amount (in bands) for a direction and tolerance; the sanitized
// build runs one operation at each direction and tolerance, the operations in turn.
template <size_t N, class Point>
void Sweep(int direction, int tolerance, const double (&amounts)[N], const char* amount,
           Point point) {
    const double rtol = kTolerances[tolerance];
    const size_t turn = std::size(kTolerances) * static_cast<size_t>(direction) + tolerance;
    for (size_t o = 0; o < std::size(kOperations); ++o) {
        if (kSlice && o != turn % std::size(kOperations)) continue;
        for (const double bands : amounts) {
            SCOPED_TRACE(std::string(kOperations[o].name) + ", " + std::to_string(bands) + amount);
            point(kOperations[o], kDirections[direction], bands * Band(rtol), rtol);
        }
    }
}

class TouchAndTurn : public testing::TestWithParam<std::tuple<int, int>> {};

// The input turns back at 0.27 h and again at 0.52 h.
constexpr double kTurn = 0.27, kTurnAgain = 0.52;

// How far the input lies past the threshold, in the direction it starts in, at time t.
double Past(double depth, double t) {
    if (t < kTurn) return depth - (kTurn - t);
    if (t < kTurnAgain) return depth - (t - kTurn);
    return depth - (kTurnAgain - kTurn) + (t - kTurnAgain);
}

// The pulse's two turns, then each time the input passes the threshold: either side of the first
// turn where it goes past, and on its way out.
std::vector<double> TouchSwitches(double depth) {
    std::vector<double> switches{kTurn, kTurnAgain, 2 * kTurnAgain - kTurn - depth};
    if (depth > 0.0) switches.insert(switches.end(), {kTurn - depth, kTurn + depth});
    return switches;
}

// Depths at the first turn, in bands: short of the threshold, on it, within the band past it and
// beyond the band.
const double kDepths[] = {-0.9, -0.5, 0.0, 0.25, 0.5, 0.9, 1.5, 4.0};

void RunTouch(const Operation& op, double direction, double depth, double tolerance) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    Adopt<dynamic_test::Pulse>(s, "P");
    Adopt<dynamic_test::Total>(s, "X");
    ASSERT_TRUE(s.Add("LOGICCOMPARE", "C")) << s.Error();
    ASSERT_TRUE(s.SetText("C.LOGICCOMP", op.name));
    Feed(s, "P.OUT", "X.RATE");
    Feed(s, "X.V", "C.INPUT1");
    Set(s, {{"P.ON", kTurn},
            {"P.OFF", kTurnAgain},
            {"P.LOW", direction},
            {"P.HIGH", -direction},
            {"X.V", kThreshold + direction * Past(depth, 0.0)},
            {"C.INPUT2", kThreshold}});
    ASSERT_TRUE(s.Build()) << s.Error();
    const sim::DynamicReport r = Run(s, tolerance, {"C.OUTPUT_"});
    Check(
        r, tolerance, TouchSwitches(depth), op, "C.OUTPUT_",
        [&](double t) { return kThreshold + direction * Past(depth, t); }, kThreshold);
}

TEST_P(TouchAndTurn, EachRowFollowsTheInputAndEachSwitchHasItsEvent) {
    const auto [direction, tolerance] = GetParam();
    Sweep(direction, tolerance, kDepths, " bands past the threshold at the turn", RunTouch);
}

// The ramp passes the first comparator's threshold at 0.53 h.
constexpr double kPass = 0.53;

// Offsets of the second threshold from the first, in bands: the ramp has passed it, or not yet,
// at the first one's event.
const double kOffsets[] = {-0.9, -0.5, 0.5, 0.9};

void RunPair(const Operation& op, double direction, double offset, double tolerance) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    Adopt<dynamic_test::Total>(s, "X");
    ASSERT_TRUE(s.Add("LOGICCOMPARE", "C1")) << s.Error();
    ASSERT_TRUE(s.Add("LOGICCOMPARE", "C2")) << s.Error();
    ASSERT_TRUE(s.SetText("C1.LOGICCOMP", op.name));
    ASSERT_TRUE(s.SetText("C2.LOGICCOMP", op.name));
    Feed(s, "X.V", "C1.INPUT1");
    Feed(s, "X.V", "C2.INPUT1");
    const double second = kThreshold + direction * offset;
    Set(s, {{"X.RATE", direction},
            {"X.V", kThreshold - direction * kPass},
            {"C1.INPUT2", kThreshold},
            {"C2.INPUT2", second}});
    ASSERT_TRUE(s.Build()) << s.Error();
    const sim::DynamicReport r = Run(s, tolerance, {"C1.OUTPUT_", "C2.OUTPUT_"});
    const auto input = [&](double t) { return kThreshold + direction * (t - kPass); };
    const std::vector<double> switches{kPass, kPass + offset};
    Check(r, tolerance, switches, op, "C1.OUTPUT_", input, kThreshold);
    Check(r, tolerance, switches, op, "C2.OUTPUT_", input, second);
}

class NearThreshold : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(NearThreshold, EachRowFollowsTheInputAndEachSwitchHasItsEvent) {
    const auto [direction, tolerance] = GetParam();
    Sweep(direction, tolerance, kOffsets, " bands from the first threshold to the second", RunPair);
}

std::string PointName(const testing::TestParamInfo<std::tuple<int, int>>& info) {
    const int digits = static_cast<int>(-std::log10(kTolerances[std::get<1>(info.param)]) + 0.5);
    return std::string(std::get<0>(info.param) == 0 ? "Rising" : "Falling") + "_rtol" +
           std::to_string(digits);
}

const auto kPoints = testing::Combine(testing::Range(0, static_cast<int>(std::size(kDirections))),
                                      testing::Range(0, static_cast<int>(std::size(kTolerances))));

INSTANTIATE_TEST_SUITE_P(Inputs, TouchAndTurn, kPoints, PointName);
INSTANTIATE_TEST_SUITE_P(Inputs, NearThreshold, kPoints, PointName);

} // namespace touch_and_turn
