// The values after a switch, consistent with the rows of the branches it takes. The run finds them
// as it finds those at its start; from the values before the switch, weighing each by its size
// there and keeping the slopes there, an output that leaves 0 (whose error the tolerances weigh
// by the absolute tolerance alone) is out of reach: an exclusive-or whose row, at its inputs' tie,
// does not see the input that moves, and the on/off controller's scaled output at the bottom of a
// range that does not start at 0, which the states' new rates move first.
#include "first_order_models.h"
#include "onoff_by_hand.h"
#include "sheet_helpers.h"
#include "switch_events.h"
#include "tank_loop.h"

#include <gtest/gtest.h>

#include <string>

namespace consistent_values {

using dynamic_test::Adopt;
using dynamic_test::Allowance;
using dynamic_test::CheckEvents;
using dynamic_test::Feed;
using dynamic_test::Set;

// A clock CLK feeds A = [CLK < 0.5] and B = [CLK < 0.3]: the gate's inputs go from (1, 1) to
// (1, 0) at 0.3 h and to (0, 0) at 0.5 h, its output from 0 to 1 and back.
TEST(ConsistentValues, AnExclusiveOrLeavesZeroWhereItsInputsPartFromATie) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(Adopt<dynamic_test::Total>(s, "CLK"));
    for (const char* name : {"A", "B"}) {
        ASSERT_TRUE(s.Add("LOGICCOMPARE", name)) << s.Error();
        ASSERT_TRUE(s.SetText(std::string(name) + ".LOGICCOMP", "LT"));
    }
    ASSERT_TRUE(s.Add("LOGICGATE", "G")) << s.Error();
    ASSERT_TRUE(s.SetText("G.LOGICGA", "XOR"));
    ASSERT_TRUE(s.Build()) << s.Error();
    ASSERT_NO_FATAL_FAILURE(Feed(s, "CLK.V", "A.INPUT1"));
    ASSERT_NO_FATAL_FAILURE(Feed(s, "CLK.V", "B.INPUT1"));
    ASSERT_NO_FATAL_FAILURE(Feed(s, "A.OUTPUT_", "G.INPUT_.1"));
    ASSERT_NO_FATAL_FAILURE(Feed(s, "B.OUTPUT_", "G.INPUT_.2"));
    ASSERT_NO_FATAL_FAILURE(
        Set(s, {{"CLK.V", 0.0}, {"CLK.RATE", 1.0}, {"A.INPUT2", 0.5}, {"B.INPUT2", 0.3}}));
    ASSERT_TRUE(s.Build()) << s.Error();
    sim::DynamicOptions o;
    o.endTime = 0.75;
    o.interval = 0.04; // no row at a switch
    o.record = {"G.OUTPUT_"};
    const sim::DynamicReport r = s.RunDynamic(o);
    ASSERT_TRUE(r.completed) << r.message;
    CheckEvents(r, {0.3, 0.5}, [&](double t) { return Allowance(o.relativeTolerance, t); });
    for (size_t k = 0; k < r.table.times.size(); ++k) {
        const double t = r.table.times[k];
        EXPECT_EQ(r.table.values[k][0], t > 0.3 && t < 0.5 ? 1.0 : 0.0) << t;
    }
}

// The example's loop with its output between 20 and 80 at a relative tolerance of 1e-11: at
// 0.063 h its output, at the bottom of its range, turns to the top.
TEST(ConsistentValues, TheOnOffOutputLeavesTheBottomOfARangeAbove0AtATightTolerance) {
    dynamic_test::Loop loop;
    loop.opMin = 20.0;
    loop.opMax = 80.0;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(dynamic_test::TankLoop(s, loop, 40.0));
    sim::DynamicOptions o;
    o.endTime = 0.1;
    o.interval = 0.01;
    o.relativeTolerance = 1e-11;
    o.absoluteTolerance = 1e-13;
    const sim::DynamicReport r = s.RunDynamic(o);
    ASSERT_TRUE(r.completed) << r.message;
    const dynamic_test::HandRun hand =
        dynamic_test::ByHand(loop, {50.0, 40.0, 40.0, 50.0}, o.endTime);
    EXPECT_GE(hand.outputSwitches, 3);
    CheckEvents(r, hand.switches, [&](double t) { return Allowance(o.relativeTolerance, t); });
}

} // namespace consistent_values
