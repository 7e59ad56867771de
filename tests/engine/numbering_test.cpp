// Names and groups of statements in loops, in branches that a condition on parameters leaves
// out, and inside conditional rows.
#include "engine/probe.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using enginetest::DoublingSite;
using enginetest::Probe;
using testing::ElementsAreArray;
using namespace tolvane;

namespace {

using Declaration = std::function<void(Probe&, Model&)>;

// "name row g<group relative to the level's base>" for every row, condition and call, in
// submission order.
std::vector<std::string> Submitted(const Declaration& declare) {
    // The set holds two elements, so a loop over SET makes two passes and each statement in it
    // yields two rows.
    Probe p;
    p.UseSet({1, 2});
    p.declare = declare;
    // The group counter is static and moves on with each set-up, so its value is taken before
    // SetUp; subtracting it makes the expected groups start at 1 whichever tests ran earlier.
    const int base = RK_ModelType::m_stLastGroup;
    // The recording must exist before SetUp, since the submissions it filters below are made
    // during set-up.
    support::Recording recording;
    support::SetUp(p);
    std::vector<std::string> out;
    for (const auto& c : recording.Calls(
             &p, {"AddEquation", "AddCondExpress", "AddProcCall", "AddProcExpression"})) {
        // The argument positions differ by operation: AddEquation gives name, row, group;
        // AddCondExpress gives row, name, depth; AddProcCall starts with its group, and
        // AddProcExpression has the label third.
        if (c.op == "AddEquation")
            out.push_back(c.args[0] + " " + c.args[1] + " g" +
                          std::to_string(std::stoi(c.args[2]) - base));
        else if (c.op == "AddCondExpress")
            out.push_back(c.args[1] + " " + c.args[0] + " depth " + c.args[2]);
        else if (c.op == "AddProcExpression")
            out.push_back("call " + c.args[2]);
        else
            out.push_back("procedure in g" + std::to_string(std::stoi(c.args[0]) - base));
    }
    return out;
}

// The expected lines stand in submission order. A conditional row therefore reads as its then
// branch, its condition, then its else branch, and its branches share one row number.
struct NumberingCase {
    const char* name;
    Declaration declare;
    std::vector<std::string> expected;
};

TEST(Numbering, LoopsConditionsAndCallsNameAndGroupAsTheirTextDoes) {
    const NumberingCase cases[] = {
        {"three statements in one loop are three names; the loop takes none",
         [](Probe& t, Model& m) {
             // Names restart on each pass while rows keep counting: pass one gives RK_Eqn1 to
             // RK_Eqn3 in rows 0 to 2, pass two the same names in rows 3 to 5. The second loop
             // goes on with RK_Eqn4 and group 2.
             m.each(t.SET, [&](int) {
                 m.eq(t.X, t.Y);
                 m.eq(t.Y, t.Z);
                 m.eq(t.Z, t.X);
             });
             m.each(t.SET, [&](int) { m.eq(t.X, 1.0); });
         },
         {"RK_Eqn1 0 g1", "RK_Eqn2 1 g1", "RK_Eqn3 2 g1", "RK_Eqn1 3 g1", "RK_Eqn2 4 g1",
          "RK_Eqn3 5 g1", "RK_Eqn4 6 g2", "RK_Eqn4 7 g2"}},
        {"a loop over an empty set uses up its statements' numbers",
         [](Probe& t, Model& m) {
             // No row is submitted, yet the body uses up equations 1 and 2 and the loop uses up
             // group 1, so the next statement is RK_Eqn3 in row 0 of group 2.
             m.each(TXValue::StringSet({}), [&](const char*) {
                 m.eq(t.X, t.Y);
                 m.eq0(t.Z);
             });
             m.eq(t.X, 2.0);
         },
         {"RK_Eqn3 0 g2"}},
        {"a conditional row in a loop takes no number of its own",
         [](Probe& t, Model& m) {
             // Each branch has an equation number of its own although both belong to one row;
             // conditions are counted apart from equations, hence RK_If1 between RK_Eqn1 and
             // RK_Eqn2.
             m.each(t.SET, [&](int) { m.add(If(t.X > t.Y, Eq(t.Z, 1.0), Eq0(t.Z))); });
             m.eq(t.X, t.Y);
         },
         {"RK_Eqn1 0 g1", "RK_If1 0 depth 1", "RK_Eqn2 0 g1", "RK_Eqn1 1 g1", "RK_If1 1 depth 1",
          "RK_Eqn2 1 g1", "RK_Eqn3 2 g2"}},
        {"the branch a parameter condition leaves out uses up its numbers",
         [](Probe& t, Model& m) {
             // The when itself takes condition 1. The branch left out takes equations 1 to 3 and
             // condition 2, so the branch that is used begins at RK_Eqn4 and RK_If3.
             m.when(
                 false,
                 [&] {
                     m.eq(t.X, t.Y);
                     m.add(If(t.X > t.Y, Eq(t.Z, 1.0), Eq0(t.Z)));
                 },
                 [&] { m.add(If(t.X < t.Y, Eq(t.Z, 2.0), Eq0(t.Z))); });
             m.eq(t.X, t.Z);
         },
         {"RK_Eqn4 0 g1", "RK_If3 0 depth 1", "RK_Eqn5 0 g1", "RK_Eqn6 1 g2"}},
        {"an else-if is a condition of its own",
         [](Probe& t, Model& m) {
             // The outer when takes condition 1 and the nested one condition 2; the three
             // equations take 1 to 3, though only the second is submitted. The next free numbers
             // are thus 3 for conditions and 4 for equations, the arguments below.
             m.when(
                 false, [&] { m.eq(t.X, 1.0); },
                 [&] {
                     m.when(
                         true, [&] { m.eq(t.X, 2.0); }, [&] { m.eq(t.X, 3.0); });
                 });
             m.ifNumber(3);
             m.number(4);
         },
         {"RK_Eqn2 0 g1"}},
        {"a pick inside a conditional row leaves the other branch's numbers unused",
         [](Probe& t, Model& m) {
             // Conditions are numbered in text order, a Pick included: the outer If is 1, the
             // first inner If 2 and its Pick 3, the second inner If 4 and its Pick 5. The Picks
             // submit no condition, so 3 and 5 are missing from the expected lines, as are
             // equations 2 and 4.
             m.add(If(t.X > 0, If(t.Y > 0, Pick(true, Eq(t.Z, 1.0), Eq(t.Z, 2.0)), Eq0(t.Z)),
                      If(t.Y < 0, Pick(false, Eq(t.Z, 3.0), Eq(t.Z, 4.0)), Eq0(t.Z))));
             m.ifNumber(6);
             m.number(7);
         },
         {"RK_Eqn1 0 g1", "RK_If2 0 depth 2", "RK_Eqn3 0 g1", "RK_If1 0 depth 1", "RK_Eqn5 0 g1",
          "RK_If4 0 depth 2", "RK_Eqn6 0 g1"}},
        {"all calls of a loop are in its group; the next statement takes the next",
         [](Probe& t, Model& m) {
             // A call takes one equation number, which becomes its label, while its row keeps the
             // name the site gives it, "[1]".
             m.each(t.SET, [&](int) { m.call(new DoublingSite(t.Z, t.X), 7, 0); });
             m.eq(t.X, t.Y);
         },
         {"[1] 0 g1", "call RK_Eqn1", "procedure in g1", "[1] 1 g1", "call RK_Eqn1",
          "procedure in g1", "RK_Eqn2 2 g2"}},
        {"a block under a parameter condition is one group, its calls included",
         [](Probe& t, Model& m) {
             // The block decides the group here: neither the call, the equation nor the nested
             // loop opens another, and only the statement after the block moves to group 2.
             m.when(true, [&] {
                 m.call(new DoublingSite(t.Z, t.X), 7, 0);
                 m.eq(t.X, t.Y);
                 m.each(t.SET, [&](int) { m.eq(t.Y, 1.0); });
             });
             m.eq(t.Z, 1.0);
         },
         {"[1] 0 g1", "call RK_Eqn1", "procedure in g1", "RK_Eqn2 1 g1", "RK_Eqn3 2 g1",
          "RK_Eqn3 3 g1", "RK_Eqn4 4 g2"}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(Submitted(c.declare), ElementsAreArray(c.expected)) << c.name;
}

TEST(Numbering, AConditionalRowInALoopPassesTheGenericChecks) {
    Probe p;
    p.UseSet({1, 2, 3});
    p.declare = [](Probe& t, Model& m) {
        m.each(t.SET, [&](int i) {
            // X = 2.5 sends i = 1 and 2 through the first branch and i = 3 through the second; X =
            // 0.5 sends all three through the second. Both values lie off the integers, where the
            // condition would switch.
            m.add(If(t.X > i, Eq(t.Z * i, t.Y), Eq0(t.Z - t.X)));
            m.eq(t.Y * i, t.X);
        });
    };
    support::SetUp(p);
    support::CheckEquations(p, {[&] { p.Values(2.5, 1, 3); }, [&] { p.Values(0.5, 2, 1); }});
}

} // namespace
