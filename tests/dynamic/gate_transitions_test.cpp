// The logic gate through every switch of its inputs, in dynamic runs from the library's defaults:
// each two-input gate on two comparators of a clock, from each of the four input states to each
// other one (both inputs at once included); NOT from each of its states; the latch tracking, then
// holding, then tracking again. Each row is compared with the truth table or the latch's memory
// worked by hand, each switch with its closed-form time, at relative tolerances from 1e-6 to the
// floor the driver takes.
#include "first_order_models.h"
#include "sheet_helpers.h"
#include "switch_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace gate_transitions {

using dynamic_test::Adopt;
using dynamic_test::Allowance;
using dynamic_test::CheckEvents;
using dynamic_test::Feed;
using dynamic_test::RunOptions;
using dynamic_test::Runs;
using dynamic_test::Set;
using dynamic_test::WithinWindow;

const double kTolerances[] = {1e-6, 1e-8, 1e-10, 1e-11, sim::kMinRelativeTolerance};

// The clock CLK reads the model time in hours; the inputs switch at kSwitch, between two rows.
constexpr double kSwitch = 0.29, kEnd = 0.6, kInterval = 0.02;

struct Gate {
    const char* type;
    std::function<int(int, int)> truth;
};

const Gate kGates[] = {
    {"AND", [](int a, int b) { return a & b; }},
    {"OR", [](int a, int b) { return a | b; }},
    {"XOR", [](int a, int b) { return a ^ b; }},
    {"NAND", [](int a, int b) { return 1 - (a & b); }},
    {"NOR", [](int a, int b) { return 1 - (a | b); }},
    {"XNOR", [](int a, int b) { return 1 - (a ^ b); }},
};

// A comparator of the clock that reads `from` before kSwitch and `to` after it: "GT" (0 then 1)
// or "LT" (1 then 0) of kSwitch where they differ, of a time past the end where they do not.
void Comparator(sim::Flowsheet& s, const std::string& name, int from, int to) {
    ASSERT_TRUE(s.Add("LOGICCOMPARE", name)) << s.Error();
    ASSERT_TRUE(s.SetText(name + ".LOGICCOMP", from == 0 ? "GT" : "LT"));
    ASSERT_TRUE(s.SetValue(name + ".INPUT2", from == to ? 10 * kEnd : kSwitch));
}

sim::DynamicReport Run(sim::Flowsheet& s, double rtol, std::vector<std::string> record) {
    return s.RunDynamic(RunOptions(kEnd, kInterval, rtol, std::move(record)));
}

// The gate G on the comparators A and B (A alone for NOT), which go from `from` to `to`.
void Transition(sim::Library& library, const char* type, const std::vector<int>& from,
                const std::vector<int>& to,
                const std::function<int(const std::vector<int>&)>& truth, double rtol) {
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(Adopt<dynamic_test::Total>(s, "CLK"));
    ASSERT_TRUE(s.Add("LOGICGATE", "G")) << s.Error();
    ASSERT_TRUE(s.SetText("G.LOGICGA", type));
    ASSERT_TRUE(s.SetValue("G.NINPUTS", static_cast<double>(from.size())));
    std::vector<std::string> record = {"G.OUTPUT_"};
    for (size_t i = 0; i < from.size(); ++i) {
        record.push_back(std::string(1, static_cast<char>('A' + i)));
        ASSERT_NO_FATAL_FAILURE(Comparator(s, record.back(), from[i], to[i]));
    }
    ASSERT_TRUE(s.Build()) << s.Error();
    for (size_t i = 1; i < record.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(Feed(s, "CLK.V", (record[i] + ".INPUT1").c_str()));
        record[i] += ".OUTPUT_";
        ASSERT_NO_FATAL_FAILURE(
            Feed(s, record[i].c_str(), ("G.INPUT_." + std::to_string(i)).c_str()));
    }
    ASSERT_NO_FATAL_FAILURE(Set(s, {{"CLK.V", 0.0}, {"CLK.RATE", 1.0}}));
    ASSERT_TRUE(s.Build()) << s.Error();
    const sim::DynamicReport r = Run(s, rtol, record);
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_EQ(r.reachedTime, kEnd);
    CheckEvents(r, {kSwitch}, [=](double t) { return Allowance(rtol, t); });
    const auto inputs = [&](double t) { return t < kSwitch ? from : to; };
    for (size_t k = 0; k < r.table.times.size(); ++k) {
        const double t = r.table.times[k];
        const std::vector<int> in = inputs(t);
        EXPECT_EQ(r.table.values[k][0], truth(in)) << "G.OUTPUT_ at " << t;
        for (size_t i = 0; i < in.size(); ++i)
            EXPECT_EQ(r.table.values[k][i + 1], in[i]) << record[i + 1] << " at " << t;
    }
}

void PrintTo(const Gate& gate, std::ostream* out) {
    *out << gate.type;
}

class TwoInputGates : public testing::TestWithParam<Gate> {};

TEST_P(TwoInputGates, SwitchBetweenEveryTwoInputStates) {
    const Gate& gate = GetParam();
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    const auto truth = [&](const std::vector<int>& in) { return gate.truth(in[0], in[1]); };
    int point = 0;
    for (const double rtol : kTolerances)
        for (int from = 0; from < 4; ++from)
            for (int to = 0; to < 4; ++to) {
                if (from == to || !Runs(point)) continue;
                SCOPED_TRACE(testing::Message()
                             << gate.type << " (" << from / 2 << ", " << from % 2 << ") to ("
                             << to / 2 << ", " << to % 2 << "), rtol " << rtol);
                Transition(library, gate.type, {from / 2, from % 2}, {to / 2, to % 2}, truth, rtol);
            }
}

INSTANTIATE_TEST_SUITE_P(LogicGate, TwoInputGates, testing::ValuesIn(kGates),
                         [](const testing::TestParamInfo<Gate>& info) {
                             return std::string(info.param.type);
                         });

TEST(LogicGate, NotSwitchesFromEachOfItsStates) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    int point = 0;
    for (const double rtol : kTolerances)
        for (const int from : {0, 1}) {
            if (!Runs(point)) continue;
            SCOPED_TRACE(testing::Message() << "NOT from " << from << ", rtol " << rtol);
            Transition(
                library, "NOT", {from}, {1 - from},
                [](const std::vector<int>& in) { return 1 - in[0]; }, rtol);
        }
}

// The latch's memory follows its data with a 2 s filter while enabled. Its data is 1 from 0.1 h
// to 0.35 h; it is held from one filter time after the data rises, at 1 - 1/e, to 0.3 h. Its output
// is set where the memory passes one half, holds while the memory is held, and is reset where the
// memory, tracking again, falls through one half after the data falls.
constexpr double kFilter = 2.0 / 3600, kDataOn = 0.1, kDataOff = 0.35, kHold = kDataOn + kFilter,
                 kTrack = 0.3, kLatchEnd = 0.5;

// The memory worked by hand.
double Memory(double t) {
    const double held = 1 - std::exp(-(kHold - kDataOn) / kFilter);
    if (t < kDataOn) return 0.0;
    if (t < kHold) return 1 - std::exp(-(t - kDataOn) / kFilter);
    if (t < kTrack) return held;
    const double atOff = 1 - (1 - held) * std::exp(-(kDataOff - kTrack) / kFilter);
    if (t < kDataOff) return 1 - (1 - held) * std::exp(-(t - kTrack) / kFilter);
    return atOff * std::exp(-(t - kDataOff) / kFilter);
}

void Latch(sim::Library& library, double rtol) {
    const double set = kDataOn + kFilter * std::log(2.0);
    const double reset = kDataOff + kFilter * std::log(2.0 * Memory(kDataOff));
    const std::vector<double> switches = {kDataOn, set, kHold, kTrack, kDataOff, reset};
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(Adopt<dynamic_test::Pulse>(s, "DATA"));
    ASSERT_NO_FATAL_FAILURE(Adopt<dynamic_test::Pulse>(s, "ENABLE"));
    ASSERT_TRUE(s.Add("LOGICGATE", "G")) << s.Error();
    ASSERT_TRUE(s.SetText("G.LOGICGA", "Latch"));
    ASSERT_TRUE(s.Build()) << s.Error();
    ASSERT_NO_FATAL_FAILURE(Feed(s, "DATA.OUT", "G.INPUT_.1"));
    ASSERT_NO_FATAL_FAILURE(Feed(s, "ENABLE.OUT", "G.INPUT_.2"));
    // Enabled (1) outside the hold, 0 within it.
    ASSERT_NO_FATAL_FAILURE(Set(s, {{"DATA.ON", kDataOn},
                                    {"DATA.OFF", kDataOff},
                                    {"ENABLE.ON", kHold},
                                    {"ENABLE.OFF", kTrack},
                                    {"ENABLE.LOW", 1.0},
                                    {"ENABLE.HIGH", 0.0},
                                    {"G.DEFAULT", 0.0}}));
    ASSERT_TRUE(s.Build()) << s.Error();
    const sim::DynamicReport r =
        s.RunDynamic(RunOptions(kLatchEnd, 0.05, rtol, {"G.OUTPUT_", "G.DEFAULT"}));
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_EQ(r.reachedTime, kLatchEnd);
    const auto allowance = [=](double t) { return Allowance(rtol, t); };
    CheckEvents(r, switches, allowance);
    const auto output = [&](double t) { return t > set && t < reset ? 1.0 : 0.0; };
    for (size_t k = 0; k < r.table.times.size(); ++k) {
        const double t = r.table.times[k];
        EXPECT_TRUE(WithinWindow(r.table.values[k][0], t, allowance(t), output, switches, 0.0));
        EXPECT_TRUE(
            WithinWindow(r.table.values[k][1], t, allowance(t), Memory, switches, 100 * rtol));
    }
}

TEST(LogicGate, TheLatchTracksHoldsAndTracksAgain) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    int point = 0;
    for (const double rtol : kTolerances) {
        if (!Runs(point)) continue;
        SCOPED_TRACE(testing::Message() << "rtol " << rtol);
        Latch(library, rtol);
    }
}

} // namespace gate_transitions
