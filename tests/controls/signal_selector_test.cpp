// The signal selector: members and assignments, one conditional row per input and the sum, the
// selection at and between the indices, the generic checks, and a solve.
#include "controls/signal_selector.h"

#include "block_fixture.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using controltest::Block;
using controltest::Set;
using controltest::User;
using testing::ElementsAre;

// Declared here with C linkage, which has to match the definition for the test to link.
extern "C" RK_SIGNALSELECTOR* SIGNALSELECTORFactory();

namespace {

using Selector = Block<RK_SIGNALSELECTOR>;

TEST(SignalSelector, RegistersItsMembersAndFixesItsInputs) {
    Selector t;
    RK_SIGNALSELECTOR& s = t.b;
    EXPECT_THAT(controltest::PropertyNames(s),
                ElementsAre("NSIGNAL", "SELSIG", "RK_INPUT__SET1", "INPUT_", "OUTPUT_",
                            "RK_SIG_SET1", "SIG"));
    EXPECT_STREQ(s.NSIGNAL.Description(), "Number of input signals");
    EXPECT_FALSE(s.SIG.HasDescription());
    EXPECT_EQ(s.NSIGNAL.Integer(), 2);
    EXPECT_EQ(s.SELSIG.v(), 1.0);
    EXPECT_EQ(s.SELSIG.CurrSpec(), RK_FIXED);
    EXPECT_EQ(s.SELSIG.LOWER().Real(), 1);
    // The upper bound equals the default number of inputs, 2, so the selector's range spans the
    // indices 1 to 2.
    EXPECT_EQ(s.SELSIG.UPPER().Real(), 2);
    ASSERT_EQ(s.INPUT_.ElementCount(), 2);
    ASSERT_EQ(s.SIG.ElementCount(), 2);
    for (int i : {1, 2}) {
        EXPECT_EQ(s.INPUT_(i).CurrSpec(), RK_FIXED);
        EXPECT_EQ(s.INPUT_(i).v(), 0);
    }

    support::Recording recording;
    ASSERT_EQ(s.ExecuteAssignments(100, 0), 0);
    std::vector<std::string> numbers;
    // Keeps the third argument of each recorded assignment in the order of execution, so the list
    // below pins both the order and the repeats: 8 and 9 come twice running, and 1 and 2 return at
    // the end.
    for (const zeb::RecordedCall& call : zeb::Recorded())
        if (call.op == "Assign") numbers.push_back(call.args[2]);
    EXPECT_THAT(numbers,
                ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "8", "9", "9", "1", "2"));
    EXPECT_EQ(s.LastIndexSetPass(), 1);

    // The factory's object is given back through Release, not delete.
    RK_SIGNALSELECTOR* made = SIGNALSELECTORFactory();
    ASSERT_NE(made, nullptr);
    made->Release();
}

TEST(SignalSelector, CountsARowPerInputAndTheSum) {
    for (int n : {1, 2, 4}) {
        Selector t([&](RK_SIGNALSELECTOR& s) { User(s.NSIGNAL, n); });
        EXPECT_EQ(t.structure.rows, n + 1);
        std::vector<std::string> expected;
        const std::string g1 = std::to_string(t.base + 1);
        // Rows count from 0 while inputs count from 1, so input 1 owns row 0. Both branch
        // equations name the same row, since only one of them holds at a time; with n = 2 the
        // inputs take rows 0 and 1 and the sum takes row 2.
        for (int i = 0; i < n; ++i) {
            const std::string row = std::to_string(i) + " ";
            expected.insert(expected.end(), {"AddEquation RK_Eqn1 " + row + g1, "AddConditional",
                                             "AddCondExpress " + row + "RK_If1 1",
                                             "AddEquation RK_Eqn2 " + row + g1, "AddConditional"});
        }
        expected.push_back("AddEquation RK_Eqn3 " + std::to_string(n) + " " +
                           std::to_string(t.base + 2));
        EXPECT_EQ(t.Submitted(), expected);
        // The sum's row alone.
        std::vector<double> r(n + 1, -7);
        // Asking for the sum's group alone still returns n + 1, the row after the last, although
        // one entry is written. The -7 marks show that the n input rows were passed over
        // untouched: for n = 4 the call returns 5 and four marks remain.
        EXPECT_EQ(t.b.Residuals(r.data(), t.base + 2, 0), n + 1);
        EXPECT_EQ(std::count(r.begin(), r.end(), -7.0), n);
    }
}

// Input i is selected while |i - SELSIG| < 0.4; between the indices nothing is.
TEST(SignalSelector, SelectsTheInputWithinFourTenthsOfTheSelector) {
    // The cases sit close to both sides of the limit: 1.39 is 0.39 from input 1 and selects it,
    // while 1.41 is 0.41 from input 1 and 0.59 from input 2 and selects neither. NAN selects
    // nothing because every comparison with it is false.
    const struct {
        double selsig;
        int selected; // 0 for none
    } cases[] = {{1, 1},   {1.3, 1}, {1.39, 1}, {1.41, 0}, {1.5, 0},
                 {1.7, 2}, {2, 2},   {2.41, 0}, {0.5, 0},  {NAN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selsig);
        Selector t;
        Set(t.b.SELSIG, c.selsig);
        Set(t.b.INPUT_(1), 10);
        Set(t.b.INPUT_(2), 20);
        // With the signals and the output at 0, a selected row leaves minus its input, 0 - 10 =
        // -10 or 0 - 20 = -20, and the other rows leave 0, so the residuals show which branch was
        // taken.
        Set(t.b.SIG(1), 0);
        Set(t.b.SIG(2), 0);
        Set(t.b.OUTPUT_, 0);
        const std::vector<double> r = t.Residuals();
        EXPECT_EQ(r, (std::vector<double>{c.selected == 1 ? -10.0 : 0.0,
                                          c.selected == 2 ? -20.0 : 0.0, 0.0}));
        // The then-branch's values 1, -1, the other's 1; the sum's 1, -1, -1.
        std::vector<double> values(9, -7);
        // Each input row keeps three slots, two for the then-branch and one for the other, and the
        // sum has three more, hence 9 whichever branches hold. Slots of the branch not taken keep
        // their -7: at 1.7 the values are -7, -7, 1, then 1, -1, -7, then 1, -1, -1.
        ASSERT_EQ(t.b.Jacobian(values.data(), 0, 0), 9);
        std::vector<double> expected;
        const std::vector<double> then = {1, -1, -7}, otherwise = {-7, -7, 1};
        for (int i : {1, 2}) {
            const auto& branch = c.selected == i ? then : otherwise;
            expected.insert(expected.end(), branch.begin(), branch.end());
        }
        expected.insert(expected.end(), {1, -1, -1});
        EXPECT_EQ(values, expected);
    }
}

TEST(SignalSelector, PassesTheGenericChecks) {
    Selector t([](RK_SIGNALSELECTOR& s) { User(s.NSIGNAL, 3); });
    Set(t.b.INPUT_(1), 4);
    Set(t.b.INPUT_(2), -6);
    Set(t.b.INPUT_(3), 8);
    // The three settings select input 1, then input 2, then none, as 2.5 lies 0.5 from both 2 and
    // 3, so the checks meet both branches of the first two rows.
    support::CheckEquations(t.b, {[&] { Set(t.b.SELSIG, 1.1); }, [&] { Set(t.b.SELSIG, 2.2); },
                                  [&] { Set(t.b.SELSIG, 2.5); }});
}

TEST(SignalSelector, SolvesToTheSelectedInputOnTheDriver) {
    for (double selsig : {1.0, 1.7, 1.5}) {
        controltest::OnDriver d("SIGNALSELECTOR");
        d.Set({});
        d.Set({{"INPUT_.1", 10}, {"INPUT_.2", 20}, {"SELSIG", selsig}});
        d.Solve();
        // The exact comparisons are sound because selsig holds the very literals of the list. 1.7
        // is 0.3 from input 2 and gives 20; 1.5 is 0.5 from both inputs, so both signals are 0 and
        // so is their sum.
        EXPECT_EQ(d["OUTPUT_"], selsig == 1.0 ? 10 : selsig == 1.7 ? 20 : 0) << selsig;
    }
}

} // namespace
