/*
 * Builds the comparator's row from a table that pairs each option name with a function making the
 * matching expression. Equations walks the table and declares the row under the entry the option
 * names, while Assignments fixes both inputs and leaves the output for that row to determine.
 */
#include "controls/logic_compare.h"

#include "frame/vocabulary/options.h"

using namespace tolvane;

// The closing nullptr marks the end, so new lines go before it.
const char* RK_LOGICCOMPARE::kScriptLines[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "In1 = 50  ' Default value in case not connected and next statement fails\n",
    "In1 = Input1.InputVariable.Value\n",
    "In2 = 50  ' Default value in case not connected and next statement fails\n",
    "In2 = Input2.InputVariable.Value\n",
    "Input1.Value = In1\n",
    "Input2.Value = In2\n",
    "\n",
    "If Output_.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "  Output_.value = 0\n",
    "End If\n",
    nullptr,
};

namespace {
// The comparisons in the order the option is tested.
struct Comparison {
    const char* option;
    // Returns an expression rather than a bool, so the row holds the comparison itself and not its
    // outcome at declaration.
    Expr (*holds)(RK_VarParam& a, RK_VarParam& b);
};
const Comparison kComparisons[] = {
    {"GT", [](RK_VarParam& a, RK_VarParam& b) -> Expr { return a > b; }},
    {"LT", [](RK_VarParam& a, RK_VarParam& b) -> Expr { return a < b; }},
    {"GE", [](RK_VarParam& a, RK_VarParam& b) -> Expr { return a >= b; }},
    {"LE", [](RK_VarParam& a, RK_VarParam& b) -> Expr { return a <= b; }},
    {"EQ", [](RK_VarParam& a, RK_VarParam& b) -> Expr { return a == b; }},
    {"NEQ", [](RK_VarParam& a, RK_VarParam& b) -> Expr { return a != b; }},
};
} // namespace

void RK_LOGICCOMPARE::Members(tolvane::Members& m) {
    TOLVANE_ADD(LOGICCOMP, "Logic comparison type");
    TOLVANE_ADD(INPUT1, "Input signal 1");
    TOLVANE_ADD(INPUT2, "Input signal 2");
    TOLVANE_ADD(OUTPUT_, "Logic output");
}

void RK_LOGICCOMPARE::Assignments(tolvane::Assignments& a) {
    a(INPUT1.SPEC(), RK_FIXED);
    a(INPUT1.RECORD(), true);
    a(INPUT2.SPEC(), RK_FIXED);
    a(INPUT2.RECORD(), true);
    a(OUTPUT_.RECORD(), true);
}

// One row: the output is 1 while the comparison holds, else 0. An option outside the six
// leaves the block without a row.
void RK_LOGICCOMPARE::Equations(Model& m) {
    // The option names differ, so at most one condition holds. With "GT" and inputs 3 and 2 the
    // residual is OUTPUT_ - 1, which is zero at 1; with 2 and 3 the other branch sets OUTPUT_ to
    // 0.
    m.group([&] {
        for (const Comparison& c : kComparisons)
            m.when(is(LOGICCOMP, c.option),
                   [&] { m.add(If(c.holds(INPUT1, INPUT2), Res(-1.0 + OUTPUT_), Eq0(OUTPUT_))); });
    });
}

TOLVANE_DEFINE_ROOT(LOGICCOMPARE);
