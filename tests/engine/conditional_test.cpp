#include "engine/probe.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zebexp/condition_hold.h"

#include <cmath>

using enginetest::G;
using enginetest::Probe;
using testing::ElementsAre;
using namespace tolvane;

namespace {

// Z is 1 while X > Y and 0 otherwise, as a logic comparator writes it under its option test.
void Comparator(Probe& t, Model& m) {
    m.when(true, [&] { m.add(If(t.X > t.Y, Res(-1.0 + t.Z), Eq0(t.Z))); });
}

// Z follows X between -1 and 1 and is clipped outside.
void Clip(Probe& t, Model& m) {
    m.add(If(t.X > 1, Eq(t.Z, 1.0), If(t.X < -1, Eq(t.Z, -1.0), Eq(t.Z, t.X))));
}

TEST(ConditionalRows, DeclareAndSubmitEveryBranchAsOneRow) {
    Probe p;
    p.declare = Comparator;
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    const auto s = support::SetUp(p);
    EXPECT_EQ(s.setUp, 1);
    EXPECT_EQ(s.rows, 1);
    EXPECT_THAT(recording.Texts(&p),
                ElementsAre("SetGroupLimits " + G(b + 1), "AddNonZero Z", "AddConditional",
                            "SetGroupLimits " + G(b + 1), "AddNonZero Z", "AddConditional",
                            "SetLocalEqnCount 1", "ResetExpressions",
                            "AddEquation RK_Eqn1 0 " + G(b + 1), "AddOp 19 0", "AddTerm -1 0",
                            "AddTerm Z 0", "AddConditional", "AddCondExpress 0 RK_If2 1",
                            "AddOp 9 0", "AddTerm X 0", "AddTerm Y 0", "EndCondExpress 0",
                            "AddEquation RK_Eqn2 0 " + G(b + 1), "AddOp 1 0", "AddTerm Z 0",
                            "AddConditional"));
    EXPECT_EQ(p.Level().m_nLocalNZs, 2);
}

struct ComparatorCase {
    double x, y;
    double residual;
    std::vector<double> values;
};

TEST(ConditionalRows, WriteTheBranchInForceAndTheHostKeepsTheOthersPlaces) {
    const ComparatorCase cases[] = {
        {3, 2, 4, {1, -7}},   // then-branch: Z - 1
        {2, 2, 5, {-7, 1}},   // a tie fails the strict test
        {NAN, 2, 5, {-7, 1}}, // a comparison with NaN is false
        {1, 2, 5, {-7, 1}},
    };
    for (const auto& c : cases) {
        Probe p;
        p.declare = Comparator;
        support::SetUp(p);
        p.Values(c.x, c.y, 5);
        double residual = 0;
        EXPECT_EQ(p.Residuals(&residual, 0, 0), 1);
        EXPECT_EQ(residual, c.residual) << c.x;
        std::vector<double> values(2, -7);
        support::Recording recording;
        EXPECT_EQ(p.Jacobian(values.data(), 0, 0), 2);
        EXPECT_EQ(values, c.values) << c.x;
        EXPECT_EQ(recording.Texts(&p, {"SetConditionalNZCount"}).size(), 2u);
    }
}

TEST(ConditionalRows, NestedBranchesKeepSetUpPatternAndJacobianInStep) {
    Probe p;
    p.declare = Clip;
    support::Recording recording;
    support::SetUp(p);
    EXPECT_THAT(
        recording.Texts(&p, {"AddEquation", "AddCondExpress"}),
        ElementsAre(testing::StartsWith("AddEquation RK_Eqn1 0"), "AddCondExpress 0 RK_If1 1",
                    testing::StartsWith("AddEquation RK_Eqn2 0"), "AddCondExpress 0 RK_If2 2",
                    testing::StartsWith("AddEquation RK_Eqn3 0")));
    EXPECT_EQ(p.Book().setupBranchEnds, 4);
    EXPECT_EQ(p.Book().branchEnds.size(), 4u);
    const struct {
        double x;
        std::vector<double> values;
    } cases[] = {{2, {1, -7, -7, -7}}, {-2, {-7, 1, -7, -7}}, {0.5, {-7, -7, 1, -1}}};
    for (const auto& c : cases) {
        p.Values(c.x, 0, 0.25);
        std::vector<double> values(4, -7);
        recording.Clear();
        EXPECT_EQ(p.Jacobian(values.data(), 0, 0), 4);
        EXPECT_EQ(values, c.values) << c.x;
        EXPECT_EQ(recording.Texts(&p, {"SetConditionalNZCount"}).size(), 4u);
    }
}

TEST(ConditionalRows, PassTheGenericChecksInEveryBranch) {
    Probe p;
    p.declare = Clip;
    support::SetUp(p);
    support::CheckEquations(p, {[&] { p.Values(0.5, 0, 0.3); }, [&] { p.Values(3, 0, 2); },
                                [&] { p.Values(-3, 0, 2); }});
}

// The comparator with its condition's shape erased: the interpreter evaluates the condition.
void ErasedComparator(Probe& t, Model& m) {
    m.add(If(Expr(t.X > t.Y), Res(-1.0 + t.Z), Eq0(t.Z)));
}

// A hold keeps the branch the last free evaluation chose, whatever the values do meanwhile; a
// probe keeps it too but counts the conditions that would now choose otherwise. Before any free
// evaluation no outcome is chosen: the otherwise-branch holds.
TEST(ConditionalRows, AHeldOutcomeStaysUntilTheHoldIsReleased) {
    for (const auto declare : {Comparator, ErasedComparator}) {
        Probe p;
        p.declare = declare;
        support::SetUp(p);
        const auto residualAt = [&](double x) {
            p.Values(x, 2, 5);
            double residual = 0;
            EXPECT_EQ(p.Residuals(&residual, 0, 0), 1);
            return residual;
        };
        const auto jacobian = [&] {
            std::vector<double> values(2, -7);
            EXPECT_EQ(p.Jacobian(values.data(), 0, 0), 2);
            return values;
        };
        {
            const zeb::ScopedConditionHold held(zeb::ConditionHold::Held);
            EXPECT_EQ(residualAt(3), 5); // none chosen yet: Z
        }
        EXPECT_EQ(residualAt(3), 4); // chosen: Z - 1
        {
            const zeb::ScopedConditionHold held(zeb::ConditionHold::Held);
            EXPECT_EQ(residualAt(1), 4);
            EXPECT_EQ(jacobian(), (std::vector<double>{1, -7}));
        }
        {
            const zeb::ScopedConditionHold probe(zeb::ConditionHold::Probe);
            zeb::ResetConditionChanges();
            EXPECT_EQ(residualAt(3), 4);
            EXPECT_EQ(zeb::ConditionChanges(), 0);
            EXPECT_EQ(residualAt(1), 4);
            EXPECT_EQ(zeb::ConditionChanges(), 1);
        }
        {
            // What the probe found changes nothing in force.
            const zeb::ScopedConditionHold held(zeb::ConditionHold::Held);
            EXPECT_EQ(residualAt(1), 4);
        }
        EXPECT_EQ(zeb::CurrentConditionHold(), zeb::ConditionHold::Free);
        EXPECT_EQ(residualAt(1), 5); // chosen afresh: Z
        EXPECT_EQ(jacobian(), (std::vector<double>{-7, 1}));
    }
}

// Plain rows before and after the conditional row, which the evaluations run in one loop with it
// when they choose freely, and around it when an outcome is held.
void ComparatorAmongPlainRows(Probe& t, Model& m) {
    m.eq(t.X, t.Z);
    m.eq(t.Y, 2.0);
    Comparator(t, m);
    m.eq(t.Z, 5.0);
}

TEST(ConditionalRows, AHeldOutcomeStandsAmongPlainRows) {
    Probe p;
    p.declare = ComparatorAmongPlainRows;
    support::SetUp(p);
    const auto residuals = [&](double x) {
        p.Values(x, 2, 5);
        std::vector<double> r(4, -7);
        EXPECT_EQ(p.Residuals(r.data(), 0, 0), 4);
        return r;
    };
    const auto jacobian = [&] {
        std::vector<double> values(6, -7);
        EXPECT_EQ(p.Jacobian(values.data(), 0, 0), 6);
        return values;
    };
    EXPECT_EQ(residuals(3), (std::vector<double>{-2, 0, 4, 0})); // chosen: Z - 1
    {
        const zeb::ScopedConditionHold held(zeb::ConditionHold::Held);
        EXPECT_EQ(residuals(1), (std::vector<double>{-4, 0, 4, 0}));
        EXPECT_EQ(jacobian(), (std::vector<double>{1, -1, 1, 1, -7, 1}));
    }
    EXPECT_EQ(residuals(1), (std::vector<double>{-4, 0, 5, 0})); // chosen afresh: Z
    EXPECT_EQ(jacobian(), (std::vector<double>{1, -1, 1, -7, 1, 1}));
}

} // namespace
