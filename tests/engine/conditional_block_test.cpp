// Conditional blocks: rows chosen by a condition on variable values, several rows (a loop
// among them) in each branch, both branches on the same rows.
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

// While X >= 0: Y = Z and ARR(i) = X * i; otherwise Y = 2 Z and ARR(i) = i. Then Z = 1.
void Reversible(Probe& t, Model& m) {
    // Both branches fill rows 0 to 2, yet each keeps Jacobian entries of its own: Y, Z, ARR(1), X,
    // ARR(2), X for the first, and Y, Z, ARR(1), ARR(2) for the second, where i is only a
    // constant.
    m.conditional(
        t.X >= 0,
        [&] {
            m.eq(t.Y, t.Z);
            m.each(t.SET, [&](int i) { m.eq(t.ARR(i), t.X * i); });
        },
        [&] {
            m.eq(t.Y, 2.0 * t.Z);
            m.each(t.SET, [&](int i) { m.eq0(t.ARR(i) - i); });
        });
    m.eq(t.Z, 1.0);
}

// The set is filled and SetDims called before any element of ARR is written; the declaration is
// only stored here and runs at set-up, so a test may still replace it.
struct Fixture {
    Probe p;
    Fixture() {
        p.UseSet({1, 2});
        p.SetDims();
        p.declare = Reversible;
    }
    // Y = 3 and Z = 2 make the first row tell the branches apart: 3 - 2 = 1 in the first, 3 - 2 *
    // 2 = -1 in the second. At x = 1 the ARR rows give 4 and 5 in both.
    void Values(double x) {
        p.Values(x, 3, 2);
        *p.ARR(1).RealCell() = 5;
        *p.ARR(2).RealCell() = 7;
    }
};

TEST(ConditionalBlocks, SubmitTheFirstBranchTheConditionOnItsLastRowThenTheSecond) {
    Fixture f;
    // Read before set-up, which moves it on: the block's group is then b + 1 and the plain row's b
    // + 2.
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    const auto s = support::SetUp(f.p);
    EXPECT_EQ(s.setUp, 4);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(f.p.Book().setupBranchEnds, 2);
    // The loop is one equation with two rows, so RK_Eqn2 and RK_Eqn4 each appear at rows 1 and 2.
    // The second branch starts again at row 0, and the plain row follows at row 3.
    EXPECT_THAT(
        recording.Texts(&f.p, {"AddEquation", "AddConditional", "AddCondExpress", "EndCondExpress",
                               "SetLocalEqnCount"}),
        ElementsAre("AddConditional", "AddConditional", "SetLocalEqnCount 4",
                    "AddEquation RK_Eqn1 0 " + G(b + 1), "AddEquation RK_Eqn2 1 " + G(b + 1),
                    "AddEquation RK_Eqn2 2 " + G(b + 1), "AddConditional",
                    "AddCondExpress 0 RK_If1 1", "EndCondExpress 2",
                    "AddEquation RK_Eqn3 0 " + G(b + 1), "AddEquation RK_Eqn4 1 " + G(b + 1),
                    "AddEquation RK_Eqn4 2 " + G(b + 1), "AddConditional",
                    "AddEquation RK_Eqn5 3 " + G(b + 2)));
    const auto condition = recording.Texts(&f.p, {"AddOp", "AddTerm"});
    EXPECT_NE(std::find(condition.begin(), condition.end(), "AddTerm int:0 2"), condition.end());
    // Six entries of the first branch, four of the second and one of the plain row: 6 + 4 + 1 =
    // 11, though only four rows exist.
    EXPECT_EQ(f.p.Level().m_nLocalNZs, 11);
}

struct BranchCase {
    double x;
    std::vector<double> residuals;
    std::vector<double> values;
};

TEST(ConditionalBlocks, WriteTheRowsOfTheBranchInForce) {
    // Zero meets the condition, while a comparison with NaN is false and picks the second branch.
    // No row there reads X, so the results stay finite. The -9 entries are the buffer's initial
    // fill, left in the places of the other branch.
    const BranchCase cases[] = {
        {1, {1, 4, 5, 1}, {1, -1, 1, -1, 1, -2, -9, -9, -9, -9, 1}},
        {0, {1, 5, 7, 1}, {1, -1, 1, -1, 1, -2, -9, -9, -9, -9, 1}},
        {-1, {-1, 4, 5, 1}, {-9, -9, -9, -9, -9, -9, 1, -2, 1, 1, 1}},
        {NAN, {-1, 4, 5, 1}, {-9, -9, -9, -9, -9, -9, 1, -2, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        Fixture f;
        support::SetUp(f.p);
        f.Values(c.x);
        std::vector<double> residuals(4, -9), values(11, -9);
        support::Recording recording;
        EXPECT_EQ(f.p.Residuals(residuals.data(), 0, 0), 4);
        EXPECT_EQ(f.p.Jacobian(values.data(), 0, 0), 11);
        EXPECT_EQ(residuals, c.residuals) << c.x;
        EXPECT_EQ(values, c.values) << c.x;
        // One call for each branch, whichever is in force; the recording starts after set-up, so
        // it holds evaluation calls only.
        EXPECT_EQ(recording.Texts(&f.p, {"SetConditionalNZCount"}).size(), 2u);
    }
}

// One group: a plain row, a block and a conditional row, so that the block's first branch
// follows entries outside it and the branches of both conditionals must be passed over.
void Shared(Probe& t, Model& m) {
    m.when(true, [&] {
        m.eq(t.Z, 1.0);
        m.conditional(
            t.X >= 0,
            [&] {
                m.eq(t.Y, t.X * t.Z);
                m.eq(t.ARR(1), t.X);
            },
            [&] {
                m.eq(t.Y, t.Z);
                m.eq0(t.ARR(1) - t.Z);
            });
        // This threshold differs from the block's, so X = 0.5 takes the first branch of the block
        // but the second of this row.
        m.add(If(t.X > 1, Eq(t.ARR(2), 1.0), Eq(t.ARR(2), t.X)));
    });
}

TEST(ConditionalBlocks, LeaveTheEntriesOfEveryBranchNotInForceAsTheyWere) {
    constexpr double s = -9;
    // Entries are written from index 2, and two more places follow them, so a write on either side
    // of the 13 entries would show. The returned count includes the offset: 2 + 13 = 15.
    constexpr int start = 2, entries = 13;
    const struct {
        double x;
        // With Z = 3, the derivatives of Y - X * Z are 1, -Z = -3 and -X, which is -2 at X = 2 and
        // -0.5 at X = 0.5.
        std::vector<double> values; // entries: Z | Y X Z ARR1 X | Y Z ARR1 Z | ARR2 | ARR2 X
    } cases[] = {
        {2, {1, 1, -3, -2, 1, -1, s, s, s, s, 1, s, s}},
        {0.5, {1, 1, -3, -0.5, 1, -1, s, s, s, s, s, 1, -1}},
        {-1, {1, s, s, s, s, s, 1, -1, 1, -1, s, 1, -1}},
    };
    Fixture f;
    f.p.declare = Shared;
    support::SetUp(f.p);
    ASSERT_EQ(f.p.Level().m_nLocalNZs, entries);
    const int group = f.p.Book().rows[0].group;
    for (const auto& c : cases) {
        f.p.Values(c.x, 0, 3);
        // Every row lies in one group, so asking for group 0, meaning all groups, and for that
        // group by number must give the same entries.
        for (const int asked : {0, group}) {
            std::vector<double> values(start + entries + 2, s);
            EXPECT_EQ(f.p.Jacobian(values.data(), asked, start), start + entries) << c.x;
            EXPECT_EQ(std::vector<double>(values.begin() + start, values.end() - 2), c.values)
                << c.x << " group " << asked;
            EXPECT_EQ(values[0], s);
            EXPECT_EQ(values[1], s);
            EXPECT_EQ(values[start + entries], s);
            EXPECT_EQ(values[start + entries + 1], s);
        }
    }
    // The three points cover each reachable pair of branches; X below 0 can't also be above 1.
    support::CheckEquations(f.p, {[&] { f.p.Values(2, 0, 3); }, [&] { f.p.Values(0.5, 0, 3); },
                                  [&] { f.p.Values(-1, 0, 3); }});
}

TEST(ConditionalBlocks, PassTheGenericChecksInBothBranches) {
    Fixture f;
    support::SetUp(f.p);
    support::CheckEquations(f.p, {[&] { f.Values(1.5); }, [&] { f.Values(-1.5); }});
}

} // namespace
