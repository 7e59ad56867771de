// The manual/automatic station: output, set point and error, transfers and pre-calls.
#include "routine_harness.h"

#include <gtest/gtest.h>

namespace routines_test {
namespace {

// The enumerators are input positions and must keep the order in which Block appends the inputs,
// since SetText and SetReal index with them.
enum ManualAutoInput {
    kMode,
    kSource,
    kAuto,
    kManual,
    kOutLow,
    kOutHigh,
    kLocal,
    kRemote,
    kSpLow,
    kSpHigh,
    kPv,
    kTransfer
};

// The defaults let a table row stop after the last value it changes. Rows are filled by position,
// so a new field in the middle would shift the existing rows.
struct Station {
    const char* mode;
    const char* source;
    double automatic, manual;
    double outLow = 0.0, outHigh = 100.0;
    double local = 50.0, remote = 60.0;
    double spLow = 0.0, spHigh = 100.0;
    double pv = 45.0;
    const char* transfer = "Direct";
};

// The three scalar outputs land next to each other in the block and are read back as 0, 1 and 2.
ArgumentBlock Block(const Station& s) {
    ArgumentBlock b;
    b.Text(s.mode).Text(s.source).Real(s.automatic).Real(s.manual).Real(s.outLow).Real(s.outHigh);
    b.Real(s.local).Real(s.remote).Real(s.spLow).Real(s.spHigh).Real(s.pv).Text(s.transfer);
    b.ScalarOutput().ScalarOutput().ScalarOutput();
    return b;
}

class ManualAutoRoutine : public ::testing::Test {
protected:
    // Output, set point and error of a call.
    std::vector<double> Call(ArgumentBlock& b, int type = RK_CALL_RESIDUAL) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failed call the outputs are still returned.
        EXPECT_EQ(b.Call14(m_lib.Form14("TX55IF_spmanw"), type), RK_IFAIL_SUCCESS);
        return {b.Output(0), b.Output(1), b.Output(2)};
    }
    RoutineLibrary m_lib{"tolvane"};
};

TEST_F(ManualAutoRoutine, OutputSetPointAndErrorByMode) {
    struct Case {
        Station station;
        std::vector<double> expected;
    };
    // The error is the set point minus the process value: 50 - 45 = 5, or 60 - 45 = 15 for the
    // remote one. Limits apply before that, so a remote 160 becomes 100 and the error 55. The last
    // row starts in automatic, where a bumpless station has no transfer to smooth and gives the
    // controller's 30.
    const Case cases[] = {
        {{"Manual", "Local", 30.0, 40.0}, {40.0, 50.0, 5.0}},
        {{"Auto", "Remote", 30.0, 40.0}, {30.0, 60.0, 15.0}},
        {{"manual", "LOCAL", 30.0, 140.0}, {100.0, 50.0, 5.0}},
        {{"AUTO", "local", -5.0, 40.0}, {0.0, 50.0, 5.0}},
        {{"Auto", "Remote", 30.0, 40.0, 0.0, 100.0, 50.0, 160.0}, {30.0, 100.0, 55.0}},
        {{"Auto", "Local", 30.0, 40.0, 0.0, 100.0, 50.0, 60.0, 0.0, 100.0, 45.0, "Bumpless"},
         {30.0, 50.0, 5.0}},
    };
    for (const Case& c : cases) {
        ArgumentBlock b = Block(c.station);
        EXPECT_EQ(Call(b), c.expected) << c.station.mode << " " << c.station.source;
    }
}

TEST_F(ManualAutoRoutine, BumplessTransferGoesOnFromTheManualOutput) {
    ArgumentBlock b = Block(
        {"Manual", "Local", 30.0, 40.0, 0.0, 100.0, 50.0, 60.0, 0.0, 100.0, 45.0, "Bumpless"});
    EXPECT_EQ(Call(b)[0], 40.0);
    // The switch must not move the output: it stays at 40 although the controller gives 30, which
    // leaves an offset of 10.
    b.SetText(kMode, "Auto");
    EXPECT_EQ(Call(b)[0], 40.0);
    // The offset is kept while in automatic: 35 + 10 = 45.
    b.SetReal(kAuto, 35.0);
    EXPECT_EQ(Call(b)[0], 45.0);
    b.SetText(kMode, "Manual");
    EXPECT_EQ(Call(b)[0], 40.0);
    // The second transfer takes a new offset of 40 - 35 = 5; the old one would give 45.
    b.SetText(kMode, "Auto");
    EXPECT_EQ(Call(b)[0], 40.0);
}

TEST_F(ManualAutoRoutine, DirectTransferJumpsToTheControllerOutput) {
    ArgumentBlock b = Block({"Manual", "Local", 30.0, 40.0});
    EXPECT_EQ(Call(b)[0], 40.0);
    // The same switch without an offset: the output drops from 40 to 30 at once.
    b.SetText(kMode, "Auto");
    EXPECT_EQ(Call(b)[0], 30.0);
}

TEST_F(ManualAutoRoutine, PrecallStartsAfreshWithoutTransfer) {
    ArgumentBlock b = Block(
        {"Manual", "Local", 30.0, 40.0, 0.0, 100.0, 50.0, 60.0, 0.0, 100.0, 45.0, "Bumpless"});
    Call(b);
    b.SetText(kMode, "Auto");
    EXPECT_EQ(Call(b)[0], 40.0);
    // The offset of 10 lives in the workspace. After clearing, the pre-call in automatic starts
    // without one, and the following ordinary call must not bring it back.
    b.ClearWorkspace();
    EXPECT_EQ(Call(b, RK_CALL_PRECALL)[0], 30.0);
    EXPECT_EQ(Call(b)[0], 30.0);
}

TEST_F(ManualAutoRoutine, UnknownTextsOrCrossedLimitsFail) {
    // Each row breaks one rule, in this order: mode, source, transfer, output limits and set-point
    // limits.
    const Station cases[] = {
        {"Cascade", "Local", 30.0, 40.0},
        {"Auto", "Elsewhere", 30.0, 40.0},
        {"Auto", "Local", 30.0, 40.0, 0.0, 100.0, 50.0, 60.0, 0.0, 100.0, 45.0, "Smooth"},
        {"Auto", "Local", 30.0, 40.0, 100.0, 0.0},
        {"Auto", "Local", 30.0, 40.0, 0.0, 100.0, 50.0, 60.0, 100.0, 0.0},
    };
    for (const Station& s : cases) {
        ArgumentBlock b = Block(s);
        EXPECT_NE(b.Call14(m_lib.Form14("TX55IF_spmanw")), RK_IFAIL_SUCCESS) << s.mode;
    }
}

} // namespace
} // namespace routines_test
