/*
 * Checks the calls a model level makes while its equations are set up: which equations, operators
 * and terms it submits, in what order and under which names and groups. Each test declares
 * equations on a probe, runs the set-up under a recording and compares the recorded texts. Group
 * numbers come from a counter shared by all models, so the tests read it before the set-up and
 * expect offsets from that value.
 */
#include "engine/probe.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using enginetest::G;
using enginetest::Probe;
using testing::ElementsAre;
using namespace tolvane;

namespace {

// The recording must exist before the set-up runs, since the submissions are made during it. Only
// the three listed calls are kept, in the order they were made.
std::vector<std::string> Submitted(Probe& p) {
    support::Recording recording;
    support::SetUp(p);
    return recording.Texts(&p, {"AddEquation", "AddOp", "AddTerm"});
}

TEST(Submission, ConstantsAreIntegerOrRealAndFoldedOnlyWhereCxxFoldsThem) {
    Probe p;
    p.declare = [](Probe& t, Model& m) {
        // C++ divides 1.0 by 3600 before the model sees it, so one real term arrives. Wrapped in
        // k(), the same quotient stays an operator, code 22, over a real 1 and an integer 3600.
        m.eq(2 * t.X, 1.0 / 3600 * t.Y);
        m.eq0(k(1.0) / 3600 * t.Z);
        m.res(-1.0 + t.X);
    };
    const int b = RK_ModelType::m_stLastGroup;
    EXPECT_THAT(Submitted(p),
                ElementsAre("AddEquation RK_Eqn1 0 " + G(b + 1), "AddOp 20 0", "AddOp 21 0",
                            "AddTerm int:2 0", "AddTerm X 0", "AddOp 21 0",
                            "AddTerm 0.00027777777777777778 0", "AddTerm Y 0",
                            "AddEquation RK_Eqn2 1 " + G(b + 2), "AddOp 1 1", "AddOp 21 1",
                            "AddOp 22 1", "AddTerm 1 1", "AddTerm int:3600 1", "AddTerm Z 1",
                            "AddEquation RK_Eqn3 2 " + G(b + 3), "AddOp 19 2", "AddTerm -1 2",
                            "AddTerm X 2"));
    // One for each variable in each row: X and Y, then Z, then X.
    EXPECT_EQ(p.Level().m_nLocalNZs, 4);
}

TEST(Submission, OperatorsOverSetsCloseWithCodeZeroAndAnEmptySetSubmitsNoTerm) {
    Probe p;
    p.UseSet({1, 2});
    p.declare = [](Probe& t, Model& m) {
        // The set {1, 2} is unrolled: the sum submits 1 * X and 2 * X between codes 44 and 0, the
        // product submits Y twice between 45 and 0.
        m.eq(sum(t.SET, [&](int i) { return i * t.X; }),
             product(
                 t.SET, [&](int) -> auto& { return t.Y; }));
        // With no members, code 46 is followed at once by its closing 0, and Z is still the
        // right-hand side.
        m.eq(maximum(
                 TXValue::IntegerSet({}), [&](int) -> auto& { return t.X; }),
             t.Z);
    };
    EXPECT_THAT(Submitted(p),
                ElementsAre(testing::StartsWith("AddEquation RK_Eqn1 0"), "AddOp 20 0",
                            "AddOp 44 0", "AddOp 21 0", "AddTerm int:1 0", "AddTerm X 0",
                            "AddOp 21 0", "AddTerm int:2 0", "AddTerm X 0", "AddOp 0 0",
                            "AddOp 45 0", "AddTerm Y 0", "AddTerm Y 0", "AddOp 0 0",
                            testing::StartsWith("AddEquation RK_Eqn2 1"), "AddOp 20 1",
                            "AddOp 46 1", "AddOp 0 1", "AddTerm Z 1"));
}

TEST(Submission, StatementsBlocksAndSetEquationsNumberNamesAndGroups) {
    Probe p;
    p.UseSet({1, 2, 3});
    p.OPTION.Assign(std::make_unique<RK_Value>("Fast", RK_Value::kUserFlag).get());
    p.declare = [](Probe& t, Model& m) {
        m.eq(t.X, t.Y);                                                // RK_Eqn1, group 1
        m.each(TXValue::IntegerSet({}), [&](int) { m.eq(t.X, 0.0); }); // RK_Eqn2, group 2
        // One statement gives three rows, 1 to 3, which share its name and its group.
        m.each(t.SET, [&](int i) { m.eq(t.Z, i); });                   // RK_Eqn3, group 3
        // The option is "Fast", so the second branch is submitted; the first still uses up the
        // name RK_Eqn4.
        m.when(
            t.OPTION.Text().CompareCI("Rigorous") == 0, // group 4
            [&] { m.eq(t.Y, t.Z); },                    // RK_Eqn4, counted
            [&] {
                m.number(5);
                m.eq("Fast", t.Y, 2.0 * t.Z); // labelled, number 5
                m.eq0(t.X);                   // RK_Eqn6
            });
        m.group([] {}); // group 5, empty
        m.eq(t.Y, t.X); // RK_Eqn7, group 6
    };
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    const auto s = support::SetUp(p);
    // 1 + 0 + 3 + 2 + 0 + 1: the empty set and the empty group add no row.
    EXPECT_EQ(s.rows, 7);
    EXPECT_THAT(
        recording.Texts(&p, {"AddEquation"}),
        ElementsAre("AddEquation RK_Eqn1 0 " + G(b + 1), "AddEquation RK_Eqn3 1 " + G(b + 3),
                    "AddEquation RK_Eqn3 2 " + G(b + 3), "AddEquation RK_Eqn3 3 " + G(b + 3),
                    "AddEquation Fast 4 " + G(b + 4), "AddEquation RK_Eqn6 5 " + G(b + 4),
                    "AddEquation RK_Eqn7 6 " + G(b + 6)));
    // Groups without rows stay the object's and keep their numbers.
    EXPECT_EQ(RK_ModelType::m_stLastGroup, b + 6);
    EXPECT_TRUE(p.ContainsGroup(b + 2));
    EXPECT_TRUE(p.ContainsGroup(b + 5));
    // One call for each row, plus one for each of the two groups without rows: 7 + 2 = 9.
    EXPECT_THAT(recording.Texts(&p, {"SetGroupLimits"}),
                ElementsAre("SetGroupLimits " + G(b + 1), "SetGroupLimits " + G(b + 2),
                            "SetGroupLimits " + G(b + 3), "SetGroupLimits " + G(b + 3),
                            "SetGroupLimits " + G(b + 3), "SetGroupLimits " + G(b + 4),
                            "SetGroupLimits " + G(b + 4), "SetGroupLimits " + G(b + 5),
                            "SetGroupLimits " + G(b + 6)));
    p.Values(1, 2, 3);
    support::CheckEquations(p);
}

// The row count of 0 is still reported and the expressions are still reset, but no group number is
// used up.
TEST(Submission, ALevelWithoutEquationsSubmitsNothing) {
    Probe p;
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    const auto s = support::SetUp(p);
    EXPECT_EQ(s.setUp, 0);
    EXPECT_EQ(s.rows, 0);
    EXPECT_EQ(RK_ModelType::m_stLastGroup, b);
    EXPECT_THAT(recording.Texts(&p), ElementsAre("SetLocalEqnCount 0", "ResetExpressions"));
}

} // namespace
