#include "engine/probe.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using enginetest::Probe;
using testing::ElementsAre;
using namespace tolvane;

namespace {

// The index set is computed in both passes, before and after the assignments, and keeps its
// number; the assignments run once, numbered after it; a statement over a set has one number.
TEST(Assignments, IndexSetsRunInTwoPassesAroundTheAssignments) {
    Probe p;
    p.indexSets = [](Probe& t, Assignments& a) {
        const int n = t.OPTION.Text().CompareCI("Two") == 0 ? 2 : 0;
        a.indexSet(t.SET, RK_IntSetValue(1, n));
    };
    p.assignments = [](Probe& t, Assignments& a) {
        a(t.OPTION, "Two");
        a.each(TXValue::IntegerSet({1, 2}),
               [&](int i) { a(t.X.SPEC(), i == 1 ? RK_FIXED : RK_FREE); });
        a(t.Y.SPEC(), RK_FIXED);
    };
    p.SetDims();
    support::Recording recording;
    EXPECT_EQ(p.ExecuteAssignments(40, 3), 0);
    EXPECT_THAT(
        recording.Texts(&p, {"InitialiseInternalIndexSet"}),
        ElementsAre("InitialiseInternalIndexSet SET 0 1", "InitialiseInternalIndexSet SET 1 1"));
    std::vector<std::string> numbers;
    for (const void* target :
         {static_cast<const void*>(&p.OPTION), static_cast<const void*>(&p.X.SPEC()),
          static_cast<const void*>(&p.Y.SPEC())})
        for (const auto& c : recording.Calls(target, {"Assign"})) numbers.push_back(c.args[2]);
    EXPECT_THAT(numbers, ElementsAre("2", "3", "3", "4"));
    EXPECT_EQ(p.SET.Size(), 2);
    EXPECT_EQ(p.ARR.ElementCount(), 2);
    EXPECT_EQ(p.X.CurrSpec(), RK_FREE);
    EXPECT_EQ(p.LastIndexSetPass(), 1);
}

} // namespace
