// What each calling form hands a routine, as the recording routines record it, and how the host
// refuses routine libraries and routines it cannot find in the build's routine directory.
#include "procedures/procedure_fixture.h"
#include "procedures/recording/recording.h"
#include "zebexp/components.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

using proctest::ProcedureModel;
using testing::ElementsAre;

// Each of the next four classes names something the host should not find: an absent library, a
// name differing just in case, a name with a path in it, and an absent routine.
TOLVANE_PROCEDURE(TProc_NoLibrary, "RecSquares14", "nosuchlib", RK_ProcedureType_F, 2, NoList, (),
                  (true), (0, 0), (4, 4), 1);
TOLVANE_PROCEDURE(TProc_OtherCase, "RecSquares14", "Recording", RK_ProcedureType_F, 2, NoList, (),
                  (true), (0, 0), (4, 4), 1);
TOLVANE_PROCEDURE(TProc_Escape, "RecSquares14", "../routines/recording", RK_ProcedureType_F, 2,
                  NoList, (), (true), (0, 0), (4, 4), 1);
TOLVANE_PROCEDURE(TProc_NoRoutine, "NoSuchRoutine", "tolvane", RK_ProcedureType_F, 2, NoList, (),
                  (true), (0, 0), (4, 4), 1);

namespace {

class RoutineLibrary : public ProcedureModel {
protected:
    // The expected numbers in the tests rest on a = 2 and b = 3, for which the recording routine
    // returns 4 + 2 * 9 = 22.
    void SetUp() override {
        RK_Value two = RK_Value::User(2.0), three = RK_Value::User(3.0);
        a.Assign(&two);
        b.Assign(&three);
    }

    // The recording routines' own log, emptied on reading.
    std::vector<RecordedRoutineCall> Recorded() {
        // Registering again does no harm here; the call is made for the library handle.
        void* library = proctest::RegisterRecordingRoutines();
        if (!library) return {};
        auto calls = reinterpret_cast<RecordedCallsFn>(dlsym(library, "RecordedCalls"));
        int n = 0;
        const RecordedRoutineCall* first = calls(&n);
        // The entries have to be copied before the reset, which zeroes the very memory that first
        // points to.
        std::vector<RecordedRoutineCall> out(first, first + n);
        reinterpret_cast<RecordingResetFn>(dlsym(library, "RecordingReset"))();
        return out;
    }

    // The tests do not assign y; the expected residual counts on its starting value of 1.0.
    RK_REALVARIABLE a, b, y;
};

TEST_F(RoutineLibrary, TheFourteenArgumentFormReturnsDerivatives) {
    ASSERT_NE(Scalars<TProc_Rec14>(a, b, y), nullptr);
    // Drops whatever earlier tests left in the library's log, so that the counts below cover this
    // test alone.
    Recorded();
    std::vector<double> r(1), values(3);
    ASSERT_EQ(Residuals(r), 0) << zeb::LastRoutineError();
    ASSERT_EQ(Jacobian(values), 0);
    // The residual is the output variable minus the routine's value, 1 - 22 = -21. The Jacobian
    // row is therefore 1 for y, then the negated derivatives -2 * 2 and -4 * 3.
    EXPECT_DOUBLE_EQ(r[0], 1.0 - (4.0 + 2 * 9.0));
    EXPECT_THAT(values, ElementsAre(1.0, -4.0, -12.0));
    const auto calls = Recorded();
    // One call serves both evaluations: the residual pass already asks for derivatives, and the
    // Jacobian uses them without calling again.
    ASSERT_EQ(calls.size(), 1u);
    const RecordedRoutineCall& c = calls[0];
    EXPECT_STREQ(c.routine, "RecSquares14");
    EXPECT_EQ(c.form, 14);
    EXPECT_EQ(c.callType, RK_CALL_DERIVATIVES);
    EXPECT_EQ(c.ifailOnEntry, RK_IFAIL_ON_ENTRY);
    EXPECT_EQ(c.nOutputs, 1);
    EXPECT_EQ(c.nInputValues, 2);
    EXPECT_EQ(c.realsGiven, 1);
    // One real for each output and input pair, here 1 * 2.
    EXPECT_EQ(c.nReals, 2);
    EXPECT_EQ(c.workspaceGiven, 1);
    EXPECT_EQ(c.inputOffsets[0], 1);
    EXPECT_EQ(c.inputOffsets[1], 2);
    EXPECT_EQ(c.outputOffsets[0], 3);
    EXPECT_EQ(c.inputs[0], 2.0);
    EXPECT_EQ(c.inputs[1], 3.0);
}

// Without derivatives the Jacobian costs one call at the base point and one more per input, three
// in all.
TEST_F(RoutineLibrary, TheSixteenArgumentFormIsDifferencedWithoutDerivatives) {
    ASSERT_NE(Scalars<TProc_Rec16>(a, b, y), nullptr);
    Recorded();
    std::vector<double> values(3);
    ASSERT_EQ(Jacobian(values), 0) << zeb::LastRoutineError();
    // A forward difference of a square is off by the coefficient times the step, about 2e-6 for a
    // and 6e-6 for b, well within the tolerance.
    EXPECT_NEAR(values[1], -4.0, 1e-4);
    EXPECT_NEAR(values[2], -12.0, 1e-4);
    const auto calls = Recorded();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& c : calls) {
        EXPECT_EQ(c.form, 16);
        EXPECT_EQ(c.callType, RK_CALL_RESIDUAL);
        EXPECT_EQ(c.ifailOnEntry, RK_IFAIL_ON_ENTRY);
        EXPECT_THAT(c.scratch, ElementsAre(0, 0, 0, 0));
        EXPECT_EQ(c.realsGiven, 0);
        EXPECT_EQ(c.nReals, 0);
    }
    // The step is a millionth of the input's own value, and one input is moved at a time.
    EXPECT_DOUBLE_EQ(calls[1].inputs[0], 2.0 + 2e-6);
    EXPECT_DOUBLE_EQ(calls[2].inputs[1], 3.0 + 3e-6);
}

TEST_F(RoutineLibrary, TheRoutinesFailureComesBackNegative) {
    ASSERT_NE(Scalars<TProc_RecFail>(a, y), nullptr);
    Recorded();
    std::vector<double> r(1);
    EXPECT_EQ(Residuals(r), kProcRoutineFailed);
    EXPECT_EQ(Residuals(r), kProcRoutineFailed);
    // Two entries show that a failure is not remembered: the second evaluation calls the routine
    // again.
    EXPECT_EQ(Recorded().size(), 2u);
}

// The routine itself asks for the active components while it runs, so the entry shows the list as
// seen from inside the loaded library.
TEST_F(RoutineLibrary, TheCallsComponentListIsReadableFromTheLibrary) {
    RK_COMPONENTLISTNAME list("Mix");
    list.SetComponents({"WATER", "ETHANOL"});
    ASSERT_NE(Make<TProc_RecList>(
                  [&](auto& p) {
                      p.Argument(a);
                      p.Argument(y);
                  },
                  &list),
              nullptr);
    Recorded();
    std::vector<double> r(1);
    ASSERT_EQ(Residuals(r), 0) << zeb::LastRoutineError();
    const auto calls = Recorded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].activeComponents, 2);
    EXPECT_STREQ(calls[0].firstComponent, "WATER");
}

// Libraries are found by their exact name in the routine directory only.
TEST_F(RoutineLibrary, OnlyExactNamesInTheRoutineDirectoryAreLoaded) {
    std::vector<double> r(1);
    // Creating the procedure succeeds although its library is missing; the error appears when the
    // residuals first need the routine.
    ASSERT_NE(Scalars<TProc_NoLibrary>(a, y), nullptr);
    EXPECT_EQ(Residuals(r), kProcLibraryNotLoaded);
    EXPECT_THAT(zeb::LastRoutineError(), testing::HasSubstr("libnosuchlib.so"));
    ASSERT_NE(Scalars<TProc_OtherCase>(a, y), nullptr);
    EXPECT_EQ(Residuals(r), kProcLibraryNotLoaded);
    ASSERT_NE(Scalars<TProc_Escape>(a, y), nullptr);
    EXPECT_EQ(Residuals(r), kProcLibraryNotLoaded);
    // Here the result changes from library not loaded to routine not found, so the library was
    // found and the lookup of the name within it failed.
    ASSERT_NE(Scalars<TProc_NoRoutine>(a, y), nullptr);
    EXPECT_EQ(Residuals(r), kProcRoutineNotFound);
    EXPECT_THAT(zeb::LastRoutineError(), testing::HasSubstr("NoSuchRoutine"));
}

} // namespace
