// The logic comparator: members and assignments, one conditional row per option, its truth table
// with equal inputs and inputs that are not numbers, the generic checks, and a solve.
#include "controls/logic_compare.h"

#include "block_fixture.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

using controltest::Block;
using controltest::Set;
using controltest::User;
using testing::ElementsAre;

// Checks the comparator from its bare structure up to a solved flowsheet. Most tests build a
// Comparator whose option is set before the assignments and the structure set-up, since the option
// decides which row exists, and then read recorded calls, residuals or Jacobian values. Inputs can
// change afterwards without a new set-up, because both branches of the row are already in the
// structure. The kOptions table drives the per-option tests, and the last test goes through
// OnDriver instead.
extern "C" RK_LOGICCOMPARE* LOGICCOMPAREFactory();

namespace {

using Comparator = Block<RK_LOGICCOMPARE>;

// An option as written, whatever its letter case or value: the valid set is emptied first.
void Option(RK_LOGICCOMPARE& c, const char* value) {
    RK_Value any(TXValue(), 0);
    ASSERT_GE(c.LOGICCOMP.VALID().Assign(&any), 0);
    User(c.LOGICCOMP, value);
}

TEST(LogicCompare, RegistersItsMembersAndFixesItsInputs) {
    Comparator t;
    RK_LOGICCOMPARE& c = t.b;
    EXPECT_THAT(controltest::PropertyNames(c),
                ElementsAre("LOGICCOMP", "INPUT1", "INPUT2", "OUTPUT_"));
    EXPECT_STREQ(c.OUTPUT_.Description(), "Logic output");
    EXPECT_STREQ(c.LOGICCOMP.String(), "GT");
    EXPECT_EQ(c.INPUT1.CurrSpec(), RK_FIXED);
    EXPECT_EQ(c.INPUT2.CurrSpec(), RK_FIXED);
    for (RK_REALVARIABLE* v : {&c.INPUT1, &c.INPUT2, &c.OUTPUT_})
        EXPECT_TRUE(v->RECORD().Logical()) << v->Name();
    EXPECT_TRUE(c.ContainerDerivesFrom("MODEL LOGICCOMPARE\t2006.5"));

    support::Recording recording;
    ASSERT_EQ(c.ExecuteAssignments(100, 0), 0);
    std::vector<std::string> numbers;
    // The third argument of a recorded Assign is its statement number, so the list shows that one
    // pass runs the five assignments in order.
    for (const zeb::RecordedCall& call : zeb::Recorded())
        if (call.op == "Assign") numbers.push_back(call.args[2]);
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_EQ(c.LastIndexSetPass(), -1) << "no index set, no pass handed over";

    RK_LOGICCOMPARE* made = LOGICCOMPAREFactory();
    ASSERT_NE(made, nullptr);
    made->Release();
}

// The options in the order they are tested, with the operator code of their condition.
const struct {
    // The position counts as well as the text: index k yields the equation and condition numbers
    // expected below and picks the column of output in TruthTable. Reordering the entries means
    // changing those too.
    const char* option;
    int code;
} kOptions[] = {{"GT", 9}, {"LT", 10}, {"GE", 11}, {"LE", 12}, {"EQ", 8}, {"NEQ", 13}};

TEST(LogicCompare, EachOptionIsOneConditionalRowWithItsNames) {
    for (int k = 0; k < 6; ++k) {
        std::string lower = kOptions[k].option;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
        // The lower-case spelling must produce the same row, so the block has to match options
        // without regard to case.
        for (const std::string& option : {std::string(kOptions[k].option), lower}) {
            SCOPED_TRACE(option);
            Comparator t([&](RK_LOGICCOMPARE& c) { Option(c, option.c_str()); });
            EXPECT_EQ(t.structure.rows, 1);
            // One row has two nonzeros because each branch keeps its own entry, though only one
            // branch holds at a time.
            EXPECT_EQ(t.b.m_nNonZeros, 2);
            const std::string g = std::to_string(t.base + 1);
            // Each option takes two equation numbers, and its condition shares the number of the
            // second. For "LT", k is 1, which gives RK_Eqn3, RK_Eqn4 and RK_If4.
            const std::string then = "RK_Eqn" + std::to_string(2 * k + 1);
            const std::string otherwise = "RK_Eqn" + std::to_string(2 * k + 2);
            const std::string condition = "RK_If" + std::to_string(2 * k + 2);
            // Both equations carry the same group g, since they are alternatives for a single row.
            EXPECT_THAT(t.Submitted(),
                        ElementsAre("AddEquation " + then + " 0 " + g, "AddConditional",
                                    "AddCondExpress 0 " + condition + " 1",
                                    "AddEquation " + otherwise + " 0 " + g, "AddConditional"));
            support::Recording recording;
            support::SetUp(t.b);
            // Only the middle operator depends on the option; the ones around it are the same for
            // all six.
            EXPECT_THAT(recording.Texts(&t.b, {"AddOp"}),
                        ElementsAre("AddOp 19 0",
                                    "AddOp " + std::to_string(kOptions[k].code) + " 0",
                                    "AddOp 1 0"));
        }
    }
    // A text that matches no option leaves the block without a row, so it has no equation for its
    // output.
    Comparator none([](RK_LOGICCOMPARE& c) { Option(c, "GREATER"); });
    EXPECT_EQ(none.structure.rows, 0);
    EXPECT_EQ(none.b.m_nNonZeros, 0);
}

// The output each option gives: equal inputs, and inputs that are not numbers, which fail every
// comparison but "NEQ".
TEST(LogicCompare, TruthTable) {
    const struct {
        double in1, in2;
        // Indexed by k, in the order of kOptions.
        int output[6]; // GT, LT, GE, LE, EQ, NEQ
    } rows[] = {
        {1, 1, {0, 0, 1, 1, 1, 0}},   {2, 1, {1, 0, 1, 0, 0, 1}},   {1, 2, {0, 1, 0, 1, 0, 1}},
        {NAN, 1, {0, 0, 0, 0, 0, 1}}, {1, NAN, {0, 0, 0, 0, 0, 1}}, {-0.0, 0.0, {0, 0, 1, 1, 1, 0}},
    };
    for (const auto& row : rows) {
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(std::string(kOptions[k].option) + " " + std::to_string(row.in1) + " " +
                         std::to_string(row.in2));
            Comparator t([&](RK_LOGICCOMPARE& c) { Option(c, kOptions[k].option); });
            Set(t.b.INPUT1, row.in1);
            Set(t.b.INPUT2, row.in2);
            // 0.25 is neither logic value, so the residual tells the branches apart: 0.25 when the
            // output should be 0, and -0.75 when it should be 1.
            Set(t.b.OUTPUT_, 0.25);
            EXPECT_EQ(t.Residuals()[0], 0.25 - row.output[k]);
            // The then-branch's value is written while the comparison holds, else the other's.
            std::vector<double> values(2, -7);
            // Both slots start at -7 to expose the one left untouched. The call still returns 2,
            // the count of entries and not of values written. "GE" with inputs 1 and 1 holds, so
            // the values become 1 and -7.
            ASSERT_EQ(t.b.Jacobian(values.data(), 0, 0), 2);
            const std::vector<double> then = {1, -7}, otherwise = {-7, 1};
            EXPECT_EQ(values, row.output[k] ? then : otherwise);
        }
    }
}

TEST(LogicCompare, PassesTheGenericChecksForEveryOption) {
    for (const auto& o : kOptions) {
        SCOPED_TRACE(o.option);
        Comparator t([&](RK_LOGICCOMPARE& c) { Option(c, o.option); });
        // The last change makes the inputs equal, the point where "GT" and "GE" part, as do "LT"
        // and "LE".
        support::CheckEquations(t.b, {[&] { Set(t.b.INPUT1, 3); }, [&] { Set(t.b.INPUT1, -3); },
                                      [&] { Set(t.b.INPUT1, t.b.INPUT2.v()); }});
    }
}

TEST(LogicCompare, SolvesToALogicOutputOnTheDriver) {
    const struct {
        const char* option;
        double in1, in2, output;
    } cases[] = {{"GT", 1, 1, 0}, {"GE", 1, 1, 1}, {"LT", -2, 1, 1}, {"NEQ", 5, 5, 0}};
    for (const auto& c : cases) {
        controltest::OnDriver d("LOGICCOMPARE");
        // The option goes in before Set, because Set builds the sheet.
        d.Text("LOGICCOMP", c.option);
        d.Set({{"INPUT1", c.in1}, {"INPUT2", c.in2}});
        d.Solve();
        // Exact equality is meant: the output is a logic value, not an approximation. The first
        // two cases share the inputs 1 and 1, yet "GT" gives 0 and "GE" gives 1.
        EXPECT_EQ(d["OUTPUT_"], c.output) << c.option;
    }
}

} // namespace
