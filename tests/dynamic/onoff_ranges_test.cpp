// The example's on/off loop over every output range, in dynamic runs from the library's defaults:
// a heater under reverse action and a cooler under direct action, each with its output range
// 0..100, 20..80, 10..110, -40..60 or -100..0, its dead band even or uneven, at relative
// tolerances from 1e-6 to the floor the driver takes. The tank's gain spreads the output range
// over 20..80 degC either way, so that every loop swings through its band. Each row is compared
// with the loop worked by hand, each switch with its closed-form time.
#include "onoff_by_hand.h"
#include "sheet_helpers.h"
#include "switch_events.h"
#include "tank_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace onoff_ranges {

using dynamic_test::Allowance;
using dynamic_test::ByHand;
using dynamic_test::CheckEvents;
using dynamic_test::HandRun;
using dynamic_test::Loop;
using dynamic_test::LoopState;
using dynamic_test::RunOptions;
using dynamic_test::Runs;
using dynamic_test::TankLoop;
using dynamic_test::WithinWindow;

const double kTolerances[] = {1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11, sim::kMinRelativeTolerance};

struct Range {
    double low, high;
};

const Range kRanges[] = {{0, 100}, {20, 80}, {10, 110}, {-40, 60}, {-100, 0}};

struct Band {
    double low, high;
};

const Band kBands[] = {{1.0, 1.0}, {0.5, 2.0}};

constexpr double kStart = 40.0, kEnd = 0.2, kInterval = 0.005;

// The heater (reverse) warms the tank toward 80 degC at the top of its range and 20 at the
// bottom; the cooler (direct), the other way round.
Loop LoopOf(bool reverse, const Range& range, const Band& band) {
    Loop loop;
    loop.reverse = reverse;
    loop.opMin = range.low;
    loop.opMax = range.high;
    loop.dbLow = band.low;
    loop.dbHigh = band.high;
    loop.gain = (reverse ? 60.0 : -60.0) / (range.high - range.low);
    loop.ambient = (reverse ? 20.0 : 80.0) - loop.gain * range.low;
    return loop;
}

// The output starts mid-range, the tank at kStart and its filtered measurement at rest on it.
LoopState Start(const Loop& loop) {
    return {(loop.opMin + loop.opMax) / 2, kStart, kStart, 50.0};
}

// The rows of a run against the hand run `hand`, at relative tolerance `rtol`.
void CheckRows(const sim::DynamicReport& r, const HandRun& hand, double rtol) {
    const auto allowance = [=](double t) { return Allowance(rtol, t); };
    CheckEvents(r, hand.switches, allowance);
    // The values to 100 rtol of the spans they move over, the PV's and the output's 100 alike.
    const double tolerance = 100 * rtol * 100;
    const auto T = [&](double t) { return hand.At(t).temperature; };
    const auto filtered = [&](double t) { return hand.At(t).filtered; };
    const auto output = [&](double t) { return hand.At(t).output; };
    for (size_t k = 0; k < r.table.times.size(); ++k) {
        const double t = r.table.times[k], window = allowance(t);
        const std::vector<double>& v = r.table.values[k];
        EXPECT_TRUE(WithinWindow(v[0], t, window, T, hand.switches, tolerance)) << "TANK.T";
        EXPECT_TRUE(WithinWindow(v[1], t, window, filtered, hand.switches, tolerance)) << "PVSF";
        EXPECT_TRUE(WithinWindow(v[2], t, window, output, hand.switches, tolerance)) << "OP";
    }
}

void RunLoop(sim::Library& library, const Loop& loop, const HandRun& hand, double rtol) {
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(TankLoop(s, loop, kStart));
    ASSERT_TRUE(s.SetValue("TC.OPMAN", Start(loop).output));
    const sim::DynamicReport r =
        s.RunDynamic(RunOptions(kEnd, kInterval, rtol, {"TANK.T", "TC.PVSF", "TC.OP"}));
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_EQ(r.reachedTime, kEnd);
    CheckRows(r, hand, rtol);
}

struct Case {
    bool reverse;
    Range range;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const bool reverse : {true, false})
        for (const Range& range : kRanges) cases.push_back({reverse, range});
    return cases;
}

std::string Name(double x) {
    return (x < 0 ? "minus" : "") + std::to_string(static_cast<int>(std::abs(x)));
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << (c.reverse ? "reverse" : "direct") << ", " << c.range.low << ".." << c.range.high;
}

class OnOffRanges : public testing::TestWithParam<Case> {};

TEST_P(OnOffRanges, SwitchWhereWorkedByHandAtEveryTolerance) {
    const Case& c = GetParam();
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    int point = 0;
    for (const Band& band : kBands) {
        const Loop loop = LoopOf(c.reverse, c.range, band);
        const HandRun hand = ByHand(loop, Start(loop), kEnd);
        EXPECT_GE(hand.outputSwitches, 10);
        for (const double rtol : kTolerances) {
            if (!Runs(point)) continue;
            SCOPED_TRACE(testing::Message() << "band " << band.low << " below, " << band.high
                                            << " above; rtol " << rtol);
            RunLoop(library, loop, hand, rtol);
        }
    }
}

// A run starts from whatever output a run leaves: the manual output a few roundings from either
// end of its range, on either side of it (a run that holds the output at an end leaves it there
// within the roundings of its lag); and a run continued after its set point steps from 50 to 55
// at a time between two switches, on the first run's clock from the values it left. Each against
// the loop worked by hand from the same start.
TEST_P(OnOffRanges, StartsFromAnyOutputARunLeaves) {
    const Case& c = GetParam();
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    const Loop loop = LoopOf(c.reverse, c.range, kBands[0]);
    constexpr double kRtol = 1e-7, kLater = 0.1;
    // n roundings of a value of the range's size from x.
    const double rounding = std::numeric_limits<double>::epsilon() *
                            std::max(std::fabs(loop.opMin), std::fabs(loop.opMax));
    const auto roundings = [&](double x, int n) { return x + n * rounding; };
    int point = 0;
    for (const double end : {loop.opMin, loop.opMax})
        for (const int n : {-3, 1}) {
            if (!Runs(point)) continue;
            const double opman = roundings(end, n);
            SCOPED_TRACE(testing::Message() << "OPMAN " << std::setprecision(17) << opman);
            sim::Flowsheet s{&library};
            ASSERT_NO_FATAL_FAILURE(TankLoop(s, loop, kStart));
            ASSERT_TRUE(s.SetValue("TC.OPMAN", opman));
            const sim::DynamicReport r =
                s.RunDynamic(RunOptions(kLater, kInterval, kRtol, {"TANK.T", "TC.PVSF", "TC.OP"}));
            ASSERT_TRUE(r.completed) << r.message;
            CheckRows(r, ByHand(loop, {opman, kStart, kStart, 50.0}, kLater), kRtol);
        }
    // The first run ends between two rows of its table and two switches.
    constexpr double kFirst = 0.137;
    const HandRun first = ByHand(loop, Start(loop), kFirst);
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(TankLoop(s, loop, kStart));
    ASSERT_TRUE(s.SetValue("TC.OPMAN", Start(loop).output));
    const std::vector<std::string> record = {"TANK.T", "TC.PVSF", "TC.OP"};
    const sim::DynamicReport r = s.RunDynamic(RunOptions(kFirst, kInterval, kRtol, record));
    ASSERT_TRUE(r.completed) << r.message;
    ASSERT_TRUE(s.SetValue("TC.SP", 55.0));
    const sim::DynamicReport continued =
        s.RunDynamic(RunOptions(kFirst + kLater, kInterval, kRtol, record));
    ASSERT_TRUE(continued.completed) << continued.message;
    EXPECT_EQ(continued.startTime, kFirst);
    ASSERT_FALSE(continued.table.times.empty());
    EXPECT_EQ(continued.table.times.front(), kFirst);
    // Every state goes on from where the first run left it, the measurement's filter too.
    LoopState from = first.end;
    from.setPoint = 55.0;
    CheckRows(continued, ByHand(loop, from, kFirst + kLater, kFirst), kRtol);
}

INSTANTIATE_TEST_SUITE_P(OnOffControl, OnOffRanges, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return std::string(c.reverse ? "HeaterReverse" : "CoolerDirect") +
                                    "_" + Name(c.range.low) + "_" + Name(c.range.high);
                         });

} // namespace onoff_ranges
