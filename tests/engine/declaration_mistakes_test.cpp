// Mistakes in a declaration fail the set-up with a negative status and a message that names the
// type and what is wrong; none of them builds rows silently or stops the process.
#include "engine/probe.h"
#include "frame/engine/status.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using enginetest::DoublingSite;
using enginetest::Probe;
using testing::HasSubstr;
using namespace tolvane;

namespace {

using Declaration = std::function<void(Probe&, Model&)>;

// One row of the table below. The name shows up just in failure output, and the message is matched
// as a substring after the prefix, so wording that follows it is not checked.
struct Mistake {
    const char* name;
    Declaration declare;
    const char* message; // after "Model PROBE: "
};

// The first branch declares two rows and the second one, which is the order in which the message
// gives its counts, 2 and 1.
void TwoRowsThenOne(Probe& t, Model& m) {
    m.conditional(
        t.X > 0,
        [&] {
            m.eq(t.X, 1.0);
            m.eq(t.Y, 1.0);
        },
        [&] { m.eq(t.X, 2.0); });
}

// Handed over for EOp_Sum, where a rule of the type's own is refused. The test evaluates no
// Jacobian, so what this computes does not matter to it.
void SteepRule(double, double, double, double g, double& da, double&) {
    da = 2 * g;
}

TEST(DeclarationMistakes, FailTheSetUpWithAMessageNamingTheTypeAndTheMistake) {
    const Mistake cases[] = {
        {"a missing array element", [](Probe& t, Model& m) { m.eq(t.ARR(7), 1.0); },
         "array 'ARR' has no element at index (7)"},
        {"a loop whose body takes the other kind of element",
         [](Probe& t, Model& m) { m.each(t.SET, [&](const char*) { m.eq(t.X, 1.0); }); },
         "a loop or an operator over an integer set whose function takes a name"},
        {"a sum whose term takes the other kind of element",
         [](Probe& t, Model& m) {
             // The set holds a name while the function takes an int. The trailing auto& makes the
             // function return X itself; without it the lambda would return a copy.
             m.eq0(sum(
                 TXValue::StringSet({"A"}), [&](int) -> auto& { return t.X; }));
         },
         "a loop or an operator over a set of names whose function takes an integer"},
        {"an equation number where another is next",
         [](Probe& t, Model& m) {
             // This row takes number 1, so the next one due is 2 and the request for 3 below skips
             // a number.
             m.eq(t.X, 1.0);
             m.number(3);
         },
         "the next equation is RK_Eqn2, not RK_Eqn3"},
        {"a condition number where another is next", [](Probe&, Model& m) { m.ifNumber(2); },
         "the next condition is RK_If1, not RK_If2"},
        {"a text in a row", [](Probe& t, Model& m) { m.eq(t.X, text("Yes")); },
         "the text \"Yes\" outside a condition"},
        {"a text compared by order",
         [](Probe& t, Model& m) { m.add(If(text("A") > t.OPTION, Eq0(t.X), Eq0(t.Y))); },
         "a text compared by operator 9"},
        {"an element that is not a loop's", [](Probe& t, Model& m) { m.eq(t.X, element(3)); },
         "element(3) is not the current element of an enclosing loop over an integer set"},
        {"a procedure call in a conditional block",
         [](Probe& t, Model& m) {
             // Nothing is declared before this block, so the call and the block both carry number
             // 1 in the message.
             m.conditional(
                 t.X > 0, [&] { m.call(new DoublingSite(t.Z, t.X), 7, 0); }, [&] { m.eq0(t.Z); });
         },
         "the procedure call RK_Eqn1 inside the conditional block RK_If1"},
        {"a conditional row in a conditional block",
         [](Probe& t, Model& m) {
             m.conditional(
                 t.X > 0, [&] { m.add(If(t.Y > 0, Eq0(t.Z), Eq0(t.X))); }, [&] { m.eq0(t.Z); });
         },
         "a conditional row inside the conditional block RK_If1"},
        {"a conditional block in a conditional block",
         [](Probe& t, Model& m) {
             m.conditional(
                 t.X > 0,
                 [&] {
                     // The outer block takes its number before its branches are declared, so this
                     // inner one is RK_If2 in the message and the outer one RK_If1.
                     m.conditional(
                         t.Y > 0, [&] { m.eq0(t.Z); }, [&] { m.eq0(t.X); });
                 },
                 [&] { m.eq0(t.Z); });
         },
         "the conditional block RK_If2 inside the conditional block RK_If1"},
        {"branches of a conditional block with different rows", TwoRowsThenOne,
         "the branches of the conditional block RK_If1 hold 2 and 1 rows"},
        {"a derivative rule of its own for a sum",
         [](Probe&, Model& m) { m.rule(EOp_Sum, SteepRule); },
         "a derivative rule of its own for operator 44"},
        {"a null procedure call site", [](Probe&, Model& m) { m.call(nullptr, 7, 0); },
         "the procedure call RK_Eqn1 has no call site"},
    };
    // A new Probe for each case starts the numbering of rows and conditions at 1 again, which the
    // expected messages rely on, and keeps one refused declaration from affecting the next.
    for (const auto& c : cases) {
        Probe p;
        // With the set {1, 2}, ARR(7) is missing and the loop over SET has elements to run its
        // body for.
        p.UseSet({1, 2});
        p.SetDims();
        p.declare = c.declare;
        // Recording has to begin before the set-up, or the calls made during it would be missed by
        // the last check.
        support::Recording recording;
        testing::internal::CaptureStdout();
        const int status = p.SetUpEquations();
        // The capture ends before the expectations run, because a failure is itself reported on
        // stdout and would otherwise be swallowed.
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, kEngineBadDeclaration) << c.name;
        EXPECT_THAT(out, HasSubstr(std::string("Model PROBE: ") + c.message)) << c.name;
        // No such call may have been recorded for this object: a refused declaration must not have
        // passed on part of its pattern or a row count before the mistake was found.
        EXPECT_TRUE(recording.Texts(&p, {"AddNonZero", "SetLocalEqnCount"}).empty()) << c.name;
    }
}

// Statements only counted may name elements that do not exist: the branch a parameter condition
// leaves out, the body of a loop over an empty set.
TEST(DeclarationMistakes, MissingElementsWhereStatementsAreOnlyCountedAreNone) {
    Probe p;
    p.UseSet({1});
    p.SetDims();
    p.declare = [](Probe& t, Model& m) {
        // The condition is false, so the branch naming ARR(7) is left out and the one naming
        // ARR(1), which the set {1} provides, gives the row.
        m.when(
            false, [&] { m.eq(t.ARR(7), 1.0); }, [&] { m.eq(t.ARR(1), 1.0); });
        m.each(TXValue::IntegerSet({}), [&](int k) { m.eq(t.ARR(k), 2.0); });
        m.eq(t.X, 1.0);
    };
    testing::internal::CaptureStdout();
    // Two rows remain, the one for ARR(1) and the one for X; the branch left out and the empty
    // loop add none.
    EXPECT_EQ(p.SetUpEquations(), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
