// The logic comparator swept over its input space: every operation, on an input that starts below,
// on and above its threshold, rising, falling or a sine, at relative tolerances of 1e-6, 1e-8 and
// 1e-10. The comparator is the only model beside its input's source. Each row of the run's table
// is the comparison of the input's closed form with the threshold, each switch has an event of its
// own at its closed-form time, within 100 rtol of the larger of the time and an hour, and a run
// takes at most two events beyond its switches. The sanitized build runs a fixed slice of the
// points.
#include "first_order_models.h"
#include "sheet_helpers.h"
#include "switch_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using dynamic_test::Adopt;
using dynamic_test::Feed;
using dynamic_test::Set;

// The input from 0 at time 0: t and -t (a running total of rate 1 or -1), sin(10 t) (the unit
// circle turning at 10 per hour, through the signal of its sine), t in hours.
enum class Input { Rising, Falling, Sine };

constexpr double kTurning = 10.0;

const char* Name(Input input) {
    return input == Input::Rising ? "Rising" : input == Input::Falling ? "Falling" : "Sine";
}

void PrintTo(Input input, std::ostream* out) {
    *out << Name(input);
}

double InputAt(Input input, double t) {
    switch (input) {
    case Input::Rising:
        return t;
    case Input::Falling:
        return -t;
    case Input::Sine:
        break;
    }
    return std::sin(kTurning * t);
}

// The sign of the input's slope at the start.
double LeavesStartTowards(Input input) {
    return input == Input::Falling ? -1.0 : 1.0;
}

// The times in (0, end] where the input passes `threshold`, in order.
std::vector<double> Crossings(Input input, double threshold, double end) {
    std::vector<double> times;
    if (input != Input::Sine) {
        const double t = input == Input::Rising ? threshold : -threshold;
        if (t > 0.0 && t <= end) times.push_back(t);
        return times;
    }
    const double pi = std::numbers::pi, first = std::asin(threshold);
    for (int turn = 0; turn * 2 * pi <= kTurning * end; ++turn)
        for (const double angle : {first, pi - first}) {
            const double t = (angle + 2 * pi * turn) / kTurning;
            if (t > 0.0 && t <= end) times.push_back(t);
        }
    std::sort(times.begin(), times.end());
    return times;
}

struct Operation {
    const char* name;
    bool (*holds)(double input, double threshold);
    bool order; // its outcome changes where the input passes the threshold
};

const Operation kOperations[] = {
    {"GT", [](double a, double b) { return a > b; }, true},
    {"LT", [](double a, double b) { return a < b; }, true},
    {"GE", [](double a, double b) { return a >= b; }, true},
    {"LE", [](double a, double b) { return a <= b; }, true},
    {"EQ", [](double a, double b) { return a == b; }, false},
    {"NEQ", [](double a, double b) { return a != b; }, false},
};

// The input starts below, on and above its threshold.
const struct {
    const char* name;
    double threshold;
} kStarts[] = {{"below", 0.3}, {"on", 0.0}, {"above", -0.3}};

constexpr double kEnd = 1.0, kInterval = 0.04;

// The times where the output switches: where the input leaves its threshold at the start with the
// outcome changed, then, for an order, each time it passes the threshold. An equality holds at the
// passing instants alone, which no row or step meets.
std::vector<double> Switches(const Operation& op, Input input, double threshold) {
    std::vector<double> switches;
    const double start = InputAt(input, 0.0);
    if (start == threshold &&
        op.holds(start, threshold) != op.holds(start + LeavesStartTowards(input), threshold))
        switches.push_back(0.0);
    if (op.order) {
        const std::vector<double> crossings = Crossings(input, threshold, kEnd);
        switches.insert(switches.end(), crossings.begin(), crossings.end());
    }
    return switches;
}

void BuildPoint(sim::Flowsheet& s, const Operation& op, Input input, double threshold) {
    if (input == Input::Sine) {
        Adopt<dynamic_test::Sine>(s, "X");
    } else {
        Adopt<dynamic_test::Total>(s, "X");
        Set(s, {{"X.V", 0.0}, {"X.RATE", input == Input::Rising ? 1.0 : -1.0}});
    }
    ASSERT_TRUE(s.Add("LOGICCOMPARE", "C")) << s.Error();
    ASSERT_TRUE(s.SetText("C.LOGICCOMP", op.name));
    Feed(s, input == Input::Sine ? "X.OUT" : "X.V", "C.INPUT1");
    Set(s, {{"C.INPUT2", threshold}});
    ASSERT_TRUE(s.Build()) << s.Error();
}

void RunPoint(const Operation& op, Input input, double threshold, double tolerance) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    BuildPoint(s, op, input, threshold);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const sim::DynamicReport r =
        s.RunDynamic(dynamic_test::RunOptions(kEnd, kInterval, tolerance, {"C.OUTPUT_"}));
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_EQ(r.reachedTime, kEnd);

    const auto within = [&](double t) { return 100 * tolerance * std::max(1.0, t); };
    const std::vector<double> switches = Switches(op, input, threshold);
    dynamic_test::CheckEvents(r, switches, within);
    const std::vector<double> out = r.table.Column("C.OUTPUT_");
    const std::vector<double> crossings = Crossings(input, threshold, kEnd);
    ASSERT_EQ(out.size(), r.table.times.size());
    for (size_t k = 0; k < out.size(); ++k) {
        const double t = r.table.times[k];
        // The rows lie clear of the crossings, so that each row has one answer.
        for (const double c : crossings)
            ASSERT_GT(std::fabs(t - c), within(c)) << "the row at " << t << " h";
        EXPECT_EQ(out[k], op.holds(InputAt(input, t), threshold) ? 1.0 : 0.0) << "t = " << t;
    }
}

// The smallest case: "GT" on a clock from 0 against 0 is 0 at the start and 1 after it, the switch
// an event at the start.
TEST(ComparatorOnItsThreshold, SwitchesAtTheStartAsItsInputLeavesIt) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    BuildPoint(s, kOperations[0], Input::Rising, 0.0);
    ASSERT_FALSE(HasFatalFailure());
    sim::DynamicOptions options;
    options.endTime = 0.5;
    options.interval = 0.05;
    options.record = {"C.OUTPUT_"};
    const sim::DynamicReport r = s.RunDynamic(options);
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_EQ(r.eventTimes, std::vector<double>{0.0});
    const std::vector<double> out = r.table.Column("C.OUTPUT_");
    ASSERT_EQ(out.size(), 11u);
    for (size_t k = 0; k < out.size(); ++k)
        EXPECT_EQ(out[k], k > 0 ? 1.0 : 0.0) << r.table.times[k];
}

const double kTolerances[] = {1e-6, 1e-8, 1e-10};

#ifdef TOLVANE_SANITIZED_SLICE
constexpr bool kSlice = true;
#else
constexpr bool kSlice = false;
#endif

// The sanitized build runs one operation at each input and tolerance, the operations in turn.
bool InSlice(size_t operation, Input input, int tolerance) {
    const size_t turn = std::size(kTolerances) * static_cast<size_t>(input) + tolerance;
    return !kSlice || operation == turn % std::size(kOperations);
}

class ComparatorSweep : public testing::TestWithParam<std::tuple<Input, int>> {};

TEST_P(ComparatorSweep, EachRowFollowsTheInputAndEachSwitchHasItsEvent) {
    const auto [input, tolerance] = GetParam();
    for (size_t o = 0; o < std::size(kOperations); ++o) {
        if (!InSlice(o, input, tolerance)) continue;
        for (const auto& start : kStarts) {
            SCOPED_TRACE(std::string(kOperations[o].name) + ", input starting " + start.name +
                         " its threshold");
            RunPoint(kOperations[o], input, start.threshold, kTolerances[tolerance]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ComparatorSweep,
    testing::Combine(testing::Values(Input::Rising, Input::Falling, Input::Sine),
                     testing::Range(0, static_cast<int>(std::size(kTolerances)))),
    [](const testing::TestParamInfo<std::tuple<Input, int>>& info) {
        const int digits =
            static_cast<int>(-std::log10(kTolerances[std::get<1>(info.param)]) + 0.5);
        return std::string(Name(std::get<0>(info.param))) + "_rtol" + std::to_string(digits);
    });

} // namespace
