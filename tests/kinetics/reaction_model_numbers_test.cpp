// The running numbers the reaction model and the per-reaction rate-law union hand the host with
// their assignments, and the order of the non-zeros of the reaction model's component rates, as
// the host and other model libraries see them.
#include "reaction_model_fixture.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kintest;

namespace {

// The numbers of the assignments `m` hands the host, assigned at `context` by the level `level`
// below its own, in call order, a run of equal numbers (the elements of one loop statement) taken
// once.
std::vector<int> NumbersAt(RK_ModelType& m, int context, int level = 0) {
    support::Recording recording;
    m.SetDims();
    m.ExecuteAssignments(context + level, 0);
    std::vector<int> numbers;
    for (const zeb::RecordedCall& c : zeb::Recorded()) {
        if (c.op != "Assign" || std::stoi(c.args[1]) != context) continue;
        const int n = std::stoi(c.args[2]);
        if (numbers.empty() || numbers.back() != n) numbers.push_back(n);
    }
    return numbers;
}

constexpr int kContext = kRootContext - 1000;

// One concentration type, one class and one reaction: each statement of the reaction model
// carries a number of its own, 1 to 11, those of one loop in the loop's order; its base's
// statements carry 1 to 14.
TEST(ReactionModelNumbers, EveryStatementHasItsOwnNumber) {
    EntrySetup<RK_UVORXNRATE> k(EntryCase{});
    ASSERT_EQ(k.Assign(), 0);
    RK_UVORXNMODEL& rxn = k.model.IRXNMODEL;
    EXPECT_EQ(NumbersAt(rxn, kContext), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const std::vector<int> base = NumbersAt(rxn, kContext - 1, 1);
    ASSERT_GE(base.size(), 14u) << ::testing::PrintToString(base);
    EXPECT_EQ(std::vector<int>(base.begin(), base.begin() + 14),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// The union's assignments: the four laws' index sets 1 to 4 in each pass and, between them, the
// class from the record 5 (or "" 6 without a reaction), the
// reaction model's status "On" 7 or "Off" 8, and the law's configuration 9 to 12 by law.
TEST(ReactionModelNumbers, TheRateLawUnionNumbersItsBranchesAndLaws) {
    struct Case {
        const char* name;
        bool allComponents;
        const char* reaction; // null: the reaction model's
        std::vector<int> numbers;
    };
    const std::vector<Case> cases = {
        {"the power law, every component listed", true, nullptr, {1, 2, 3, 4, 5, 7, 9, 1, 2, 3, 4}},
        {"a component missing", false, nullptr, {1, 2, 3, 4, 5, 8, 1, 2, 3, 4}},
        {"no reaction", true, "", {1, 2, 3, 4, 6, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntrySetup<RK_UVORXNRATE> k(EntryCase{.allComponents = c.allComponents});
        ASSERT_EQ(k.Assign(), 0);
        RK_UVORXNDISTUNION& u = k.model.IRXNMODEL.RXNDIST("R1");
        if (c.reaction) UserText(u.IRXN, c.reaction);
        EXPECT_EQ(NumbersAt(u, kContext), c.numbers);
    }
}

// The non-zeros of a component's rate: COMPRATE, HOMFRACREAC, HOLDUP, then per reaction
// TOTALACT, RATE and the coefficient.
TEST(ReactionModelNumbers, TheComponentRateNonZerosComeInTheirOrder) {
    EntrySetup<RK_UVORXNRATE> k(EntryCase{});
    ASSERT_EQ(k.Assign(), 0);
    RK_UVORXNMODEL& rxn = k.model.IRXNMODEL;
    ASSERT_GE(support::SetUp(rxn).setUp, 0);
    RK_UVORXNCFGMODEL& model = k.model.IRXNCFGMODEL(1);
    const std::vector<const RK_VarParam*> expected = {&rxn.COMPRATE("Vapor", "METHANOL"),
                                                      &model.HOMFRACREAC,
                                                      &rxn.HOLDUP("Vapor"),
                                                      &model.TOTALACT("R1"),
                                                      &rxn.RATE("R1"),
                                                      &k.cfg->COEF("R1", "METHANOL")};
    std::vector<const RK_VarParam*> entries;
    int row = -1;
    for (const zeb::EntryRecord& e : rxn.Book().entries) {
        if (row < 0 && e.operand == expected.front()) row = e.row;
        if (e.row == row) entries.push_back(e.operand);
    }
    EXPECT_EQ(entries, expected);
}

} // namespace
