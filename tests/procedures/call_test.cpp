/*
 * Checks when a procedure calls its routine, what the routine receives, and how the model treats
 * the failure flag, the outputs and inputs that the routine changed. Each test binds variables to
 * a small procedure, puts a function into routines.behaviour to play the routine, and then
 * evaluates through Residuals or Jacobian. The calls are recorded in routines.calls, so their
 * number, types and arguments can be checked afterwards. A residual is the output variable minus
 * the value the routine returned. The variables, the behaviour and the evaluations work on shared
 * state, so the order of the steps decides which calls are made.
 */
#include "procedures/procedure_fixture.h"
#include "support/recording.h"
#include "zebexp/components.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>

using proctest::ProcedureModel;
using proctest::RoutineCall;
using testing::ElementsAre;

namespace {

// Steps of a call sequence: R residuals, J Jacobian, P precall, Q postcall, X change the first
// input, S set it to the value it has, N set it to NaN, F make the next routine call fail.
struct SkipCase {
    const char* name;
    // Key for Build. A name that Build does not compare against, such as "deriv", selects
    // TProc_Deriv.
    const char* procedure;
    const char* steps;
    const char* calls; // the call types the routine saw
};

// Runs one step string against one procedure and compares the types of the routine calls it
// caused.
class SkipRule : public ProcedureModel, public testing::WithParamInterface<SkipCase> {
protected:
    // The fallback declares a constant 2.0, an array of the two variables a and b, and the output
    // y, so its routine gets three input values.
    RK_ProcedureType_F* Build(const std::string& name) {
        if (name == "two") return Scalars<TProc_Two>(a, b, y);
        if (name == "always") return Scalars<TProc_Always>(a, y);
        if (name == "calls") return Scalars<TProc_Calls>(a, y);
        if (name == "none") return Scalars<TProc_None>(y);
        return Make<TProc_Deriv>([&](auto& p) {
            p.Argument(2.0);
            p.Argument();
            p.SetDimensionSize(2);
            p.Element(a);
            p.Element(b);
            p.Argument(y);
        });
    }

    // Members rather than locals of Build, because the procedure goes on reading them after Build
    // has returned.
    RK_REALVARIABLE a, b, y;
};

TEST_P(SkipRule, CallsTheRoutineOnlyWhenItMust) {
    const SkipCase& c = GetParam();
    proctest::Set(a, 1.0);
    proctest::Set(b, 2.0);
    RK_ProcedureType_F* p = Build(c.procedure);
    ASSERT_NE(p, nullptr);
    bool failNext = false;
    // A failing call returns before the default behaviour runs, so it leaves the outputs alone.
    // Clearing failNext limits each F to one call, and the next call succeeds again.
    routines.behaviour = [&](RoutineCall& call) {
        if (failNext) {
            *call.ifail = 1;
            failNext = false;
            return;
        }
        proctest::ScriptedRoutines::Default(call);
    };
    // Sized only after Build, since declaring the procedure is what creates the rows and
    // non-zeros.
    std::vector<double> residuals(rowsCreated), values(model.m_nNonZeros);
    // The results of Residuals and Jacobian are ignored here, because the cases with F expect some
    // of them to fail.
    for (const char* s = c.steps; *s; ++s) {
        switch (*s) {
        case 'R':
            Residuals(residuals);
            break;
        case 'J':
            Jacobian(values);
            break;
        case 'P':
            p->Precall(true);
            break;
        case 'Q':
            p->Postcall(true);
            break;
        case 'X':
            proctest::Set(a, a.Real() + 1.0);
            break;
        case 'S':
            // Equals the present value only while no X or N has come before it, as in "RSR".
            proctest::Set(a, 1.0);
            break;
        case 'N':
            // NaN compares unequal even to itself, so the input counts as changed at every
            // evaluation and "NRR" gives two calls.
            proctest::Set(a, std::numeric_limits<double>::quiet_NaN());
            break;
        case 'F':
            failNext = true;
            break;
        }
    }
    // Types joined by single blanks, for example "0 2"; the string stays empty when the routine
    // was not called.
    std::string calls;
    for (const auto& call : routines.calls)
        calls += (calls.empty() ? "" : " ") + std::to_string(call.type);
    EXPECT_EQ(calls, c.calls);
}

// In "RJ" on "two" the Jacobian reuses the call made for R and adds two more, matching the two
// inputs, which gives "0 0 0". The derivative class gets values and derivatives from one call of
// type 4, so the same steps give "4". A precall has type 1 and does not stand in for an
// evaluation, hence "1 0" for "PR". A postcall has type 2 and needs an earlier call, but that call
// may have failed, as "FRQ" shows. Without inputs there is nothing to compare, so each evaluation
// calls.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkipRule,
    testing::Values(SkipCase{"UnchangedInputs", "two", "RR", "0"},
                    SkipCase{"AChangedInput", "two", "RXR", "0 0"},
                    SkipCase{"TheSameValueAgain", "two", "RSR", "0"},
                    SkipCase{"NaNInput", "two", "NRR", "0 0"},
                    SkipCase{"NoInputs", "none", "RRJ", "0 0 0"},
                    SkipCase{"AlwaysCall", "always", "RR", "0 0"},
                    SkipCase{"JacobianAfterResiduals", "two", "RJ", "0 0 0"},
                    SkipCase{"OneDerivativeCallServesBoth", "deriv", "RJ", "4"},
                    SkipCase{"PrecallAfterPrecall", "calls", "PP", "1"},
                    SkipCase{"ResidualsAfterPrecall", "calls", "PR", "1 0"},
                    SkipCase{"PostcallBeforeAnyCall", "calls", "Q", ""},
                    SkipCase{"PostcallAfterPostcall", "calls", "RQQ", "0 2"},
                    SkipCase{"AFailedCallIsMadeAgain", "two", "FRR", "0 0"},
                    SkipCase{"AFailedDerivativeCallIsMadeAgain", "deriv", "FRJ", "4 4"},
                    SkipCase{"PostcallAfterAFailedCall", "calls", "FRQ", "0 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first success leaves outputs for a = 1 behind, which must not be reused for a = 5. The
// failed call must also not mark a = 5 as evaluated: the third evaluation has the same inputs and
// still has to call, which makes three calls and a residual of 1 - 7 = -6.
TEST_F(ProcedureModel, AFailedCallNeverPassesItsOutputsOffAsSuccess) {
    RK_REALVARIABLE a, b, y;
    proctest::Set(a, 1.0);
    proctest::Set(b, 2.0);
    ASSERT_NE(Scalars<TProc_Two>(a, b, y), nullptr);
    std::vector<double> r(1);
    ASSERT_EQ(Residuals(r), 0);
    proctest::Set(a, 5.0);
    routines.behaviour = [](RoutineCall& call) { *call.ifail = 2; };
    EXPECT_EQ(Residuals(r), kProcRoutineFailed);
    routines.behaviour = proctest::ScriptedRoutines::Default;
    EXPECT_EQ(Residuals(r), 0);
    EXPECT_EQ(routines.Count(), 3);
    EXPECT_DOUBLE_EQ(r[0], 1.0 - (5.0 + 2.0));
}

// A procedure reads its variables through their value cells, which a host moves when it connects
// or packs variables: after a move it reads the new cells (and calls the routine again where an
// input's value changed with it), and after the move back its variables' own cells again.
TEST_F(ProcedureModel, AVariableWhoseCellMovedIsReadInItsNewCell) {
    RK_REALVARIABLE a, b, y;
    proctest::Set(a, 1.0);
    proctest::Set(b, 2.0);
    proctest::Set(y, 1.0);
    ASSERT_NE(Scalars<TProc_Two>(a, b, y), nullptr);
    std::vector<double> r(1);
    ASSERT_EQ(Residuals(r), 0);
    EXPECT_DOUBLE_EQ(r[0], 1.0 - (1.0 + 2.0));
    // With the new cells the residual goes from 1 - 3 = -2 to 10 - 7 = 3.
    double aCell = 5.0, yCell = 10.0;
    a.ShareRealCell(&aCell);
    y.ShareRealCell(&yCell);
    ASSERT_EQ(Residuals(r), 0);
    EXPECT_DOUBLE_EQ(r[0], 10.0 - (5.0 + 2.0));
    // A null cell returns the variable to its own value, here 1 for both. The input a then differs
    // from the 5 of the last call, so a third call is needed.
    a.ShareRealCell(nullptr);
    y.ShareRealCell(nullptr);
    ASSERT_EQ(Residuals(r), 0);
    EXPECT_DOUBLE_EQ(r[0], 1.0 - (1.0 + 2.0));
    EXPECT_EQ(routines.Count(), 3);
}

// The failure flag holds 1 on entry; only 0 is success. A routine that leaves it is failing.
struct FlagCase {
    const char* name;
    // Value the routine leaves in its failure flag.
    int flag;
    double output;
    // Return value expected from Residuals.
    int result;
};

class FailureFlag : public ProcedureModel, public testing::WithParamInterface<FlagCase> {};

// The flag alone does not decide: a routine that reports 0 but returns NaN or infinity fails with
// a code of its own.
TEST_P(FailureFlag, OnlyZeroAndFiniteOutputsAreSuccess) {
    const FlagCase& c = GetParam();
    RK_REALVARIABLE a, y;
    proctest::Set(y, 10.0);
    ASSERT_NE(Scalars<TProc_Calls>(a, y), nullptr);
    // The flag is written in every case; for "Untouched" the 1 equals the value on entry, as if
    // the routine had left it alone.
    routines.behaviour = [&](RoutineCall& call) {
        *call.ifail = c.flag;
        call.Out(0) = c.output;
    };
    // Starts at -1, which differs from the 10 - 4 = 6 of the successful case, so a residual that
    // was not written would show.
    std::vector<double> r(1, -1.0);
    EXPECT_EQ(Residuals(r), c.result);
    EXPECT_EQ(routines.calls.at(0).ifailOnEntry, 1);
    if (c.result == 0) {
        EXPECT_DOUBLE_EQ(r[0], 10.0 - c.output);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureFlag,
    testing::Values(FlagCase{"Zero", 0, 4.0, 0}, FlagCase{"Untouched", 1, 4.0, kProcRoutineFailed},
                    FlagCase{"Negative", -1, 4.0, kProcRoutineFailed},
                    FlagCase{"NaNOutput", 0, std::numeric_limits<double>::quiet_NaN(),
                             kProcOutputNotFinite},
                    FlagCase{"InfiniteOutput", 0, std::numeric_limits<double>::infinity(),
                             kProcOutputNotFinite}),
    [](const auto& info) { return std::string(info.param.name); });

// The row has three non-zeros, the output first and then a and b. After the failure they are 1, 0
// and 0, so none of the 7.0 fill values remains, and the single recorded call shows that no
// further calls follow the failed one.
TEST_F(ProcedureModel, AFailedCallGivesUnitAndZeroDerivatives) {
    RK_REALVARIABLE a, b, y;
    ASSERT_NE(Scalars<TProc_Two>(a, b, y), nullptr);
    routines.behaviour = [](RoutineCall& call) { *call.ifail = 5; };
    std::vector<double> values(3, 7.0);
    EXPECT_EQ(Jacobian(values), kProcRoutineFailed);
    EXPECT_THAT(values, ElementsAre(1.0, 0.0, 0.0));
    EXPECT_EQ(routines.Count(), 1);
}

// Offsets count from 1: the constant lies at 1, the two-element array at 2 and 3, and the output
// at 4. The last entry of offsets is not an offset but the array's dimension size, 2.
TEST_F(ProcedureModel, TheFourteenArgumentFormTellsCountsOffsetsAndMode) {
    RK_REALVARIABLE a, x1, x2, y;
    auto* p = Make<TProc_Deriv>([&](auto& d) {
        d.Argument(3.0);
        d.Argument();
        d.SetDimensionSize(2);
        d.Element(x1);
        d.Element(x2);
        d.Argument(y);
    });
    ASSERT_NE(p, nullptr);
    // The 25 must arrive unchanged as the mode of the call.
    p->SetMode(false, 25);
    std::vector<int> offsets;
    routines.behaviour = [&](RoutineCall& call) {
        offsets = {call.inputOffsets[0], call.inputOffsets[1], call.outputOffsets[0],
                   call.inputDims[0]};
    };
    std::vector<double> r(1);
    ASSERT_EQ(Residuals(r), 0);
    const RoutineCall& call = routines.calls.at(0);
    EXPECT_EQ(call.form, 14);
    EXPECT_EQ(call.type, 4);
    EXPECT_EQ(call.mode, 25);
    EXPECT_EQ(call.nOutputs, 1);
    EXPECT_EQ(call.nInputValues, 3);
    EXPECT_TRUE(call.realsGiven);
    EXPECT_EQ(call.nReals, 3);
    EXPECT_THAT(offsets, ElementsAre(1, 2, 4, 2));
}

// The two inputs, a constant and x, give two reals here, as the three input values do in the
// 14-argument form.
TEST_F(ProcedureModel, TheSixteenArgumentFormHasScratchIntegersAndTheFlagLast) {
    RK_REALVARIABLE x, y;
    ASSERT_NE(Make<TProc_Deriv16>([&](auto& d) {
                  d.Argument(3.0);
                  d.Argument(x);
                  d.Argument(y);
              }),
              nullptr);
    std::vector<double> r(1);
    ASSERT_EQ(Residuals(r), 0);
    const RoutineCall& call = routines.calls.at(0);
    EXPECT_EQ(call.form, 16);
    EXPECT_EQ(call.type, 4);
    EXPECT_EQ(call.ifailOnEntry, 1);
    EXPECT_THAT(call.scratch, ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(call.nReals, 2);
}

// The workspace keeps its contents between ordinary calls, so the second call finds the 5 that the
// first one stored; the precall finds 0 again. The output slot holds the 42 of y at each entry.
TEST_F(ProcedureModel, PrecallsClearTheWorkspaceAndPresetOutputsStartFromTheOutputs) {
    RK_REALVARIABLE a, y;
    proctest::Set(y, 42.0);
    auto* p = Scalars<TProc_Calls>(a, y);
    ASSERT_NE(p, nullptr);
    std::vector<double> seen;
    routines.behaviour = [&](RoutineCall& call) {
        seen.push_back(call.workspace[0]);
        seen.push_back(call.Out(0));
        call.workspace[0] = 5.0;
    };
    std::vector<double> r(1);
    Residuals(r);
    // Without a changed input the second evaluation would skip the routine and seen would hold
    // only four values.
    proctest::Set(a, 2.0);
    Residuals(r);
    p->Precall(true);
    EXPECT_THAT(seen, ElementsAre(0.0, 42.0, 5.0, 42.0, 0.0, 42.0));
}

TEST_F(ProcedureModel, TheComponentListIsCurrentDuringTheCallOnly) {
    RK_COMPONENTLISTNAME list("Mix");
    list.SetComponents({"WATER", "ETHANOL", "METHANOL"});
    RK_REALVARIABLE a, y;
    ASSERT_NE(Make<TProc_List>(
                  [&](auto& p) {
                      p.Argument(a);
                      p.Argument(y);
                  },
                  &list),
              nullptr);
    std::string second;
    // Component numbers start at 0 here, so 1 is the second name. It is copied during the call,
    // because afterwards the lookup returns null.
    routines.behaviour = [&](RoutineCall&) { second = RK_ActiveComponentName(1); };
    std::vector<double> r(1);
    ASSERT_EQ(Residuals(r), 0);
    EXPECT_EQ(routines.calls.at(0).activeComponents, 3);
    EXPECT_EQ(second, "ETHANOL");
    EXPECT_EQ(RK_ActiveComponentCount(), 0);
    EXPECT_EQ(RK_ActiveComponentName(0), nullptr);
}

// Keeps the variables it is told about in the order of the notifications.
class Controller : public RK_IncrementalUpdate {
public:
    void VariableChanged(RK_VarParam& v) override { changed.push_back(&v); }
    std::vector<const RK_VarParam*> changed;
};

// Written back: solver variables whose value differs, integers and reals from their slots,
// strings from their fields with trailing blanks removed; a blank field writes nothing; a
// constant, an input that is not a variable input and a parameter are passed over.
TEST_F(ProcedureModel, ChangedInputsAreWrittenBack) {
    // Expected changes: real, s1 and s3. The routine returns the values that count and s4 already
    // have, a blank field for s2, and a value for other that must be ignored.
    RK_REALVARIABLE count, real, other, y;
    RK_Variable s1(RK_VarParamProp::Kind::Text), s2(RK_VarParamProp::Kind::Text),
        s3(RK_VarParamProp::Kind::Text), s4(RK_VarParamProp::Kind::Text);
    proctest::Set(count, 7.0);
    RK_Value user = RK_Value::User(1.0);
    real.Assign(&user);
    auto* p = Make<TProc_Post>([&](auto& w) {
        w.Argument(count);
        w.Argument(real);
        w.Argument(9.0);
        w.Argument();
        w.SetDimensionSize(4);
        for (auto* s : {&s1, &s2, &s3, &s4}) w.Element(*s);
        w.Argument(other);
        w.Argument(y);
    });
    ASSERT_NE(p, nullptr);
    routines.behaviour = [](RoutineCall& call) {
        // Offsets count from 1, hence the - 1. The strings lie as characters inside the block of
        // doubles, one field of RK_STRING_FIELD characters after another.
        char* fields = reinterpret_cast<char*>(call.block + call.inputOffsets[3] - 1);
        const std::string texts[4] = {"ABC" + std::string(37, ' '), std::string(40, ' '),
                                      "DEF" + std::string(37, '\0'), "X" + std::string(39, ' ')};
        for (int k = 0; k < 4; ++k) texts[k].copy(fields + k * RK_STRING_FIELD, RK_STRING_FIELD);
        std::int32_t seven = 7;
        // This input travels as a 32-bit integer in its slot, so the bytes are copied instead of
        // assigning a double.
        std::memcpy(call.block + call.inputOffsets[0] - 1, &seven, sizeof seven);
        call.block[call.inputOffsets[1] - 1] = 2.5;
        call.block[call.inputOffsets[2] - 1] = 8.0;
        call.block[call.inputOffsets[4] - 1] = 6.0;
        call.Out(0) = 1.0;
    };
    RK_Value x("X", RK_Value::kUserFlag);
    s4.Assign(&x);
    Controller controller;
    zeb::SetUpdateController(&controller);
    std::vector<double> r(1);
    {
        // Limits the recording to the evaluation, so the checks that read the variables further
        // down are not part of it.
        support::Recording recording;
        ASSERT_EQ(Residuals(r), 0);
        EXPECT_THAT(recording.Texts(&real, {"SetCurrentValue"}),
                    ElementsAre("SetCurrentValue ? 2.5"));
        EXPECT_EQ(recording.Calls(&count).size(), 0u);
    }
    zeb::SetUpdateController(nullptr);
    EXPECT_EQ(count.Real(), 7.0);
    EXPECT_EQ(real.Real(), 2.5);
    EXPECT_STREQ(s1.String(), "ABC");
    EXPECT_STREQ(s2.String(), "");
    EXPECT_STREQ(s3.String(), "DEF");
    EXPECT_STREQ(s4.String(), "X");
    EXPECT_EQ(other.Real(), 1.0);
    // Notifications follow the order in which the inputs were declared, and unchanged variables
    // cause none.
    EXPECT_THAT(controller.changed, ElementsAre(&real, &s1, &s3));
}

} // namespace
