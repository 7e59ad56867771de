// The controller interface stand-in: its transcript of each exchange and its defined output.
#include "routine_harness.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace routines_test {
namespace {

// Positions of the inputs in the order `Interface` appends them, used as indices by SetReal and
// SetInteger. An argument added or moved there has to move here too.
enum ControllerInput {
    kApplication,
    kMvNames,
    kCvNames,
    kDvNames,
    kMvUnits,
    kCvUnits,
    kDvUnits,
    kMvValues,
    kCvValues,
    kDvValues,
    kActive,
    kInterval
};

// The defaults make a valid call; a test changes one field to break one rule. `outputs` is
// separate from the name list so that the two can disagree.
struct Tags {
    std::vector<std::string> mvNames = {"FIC101.SP", "FIC102.SP"};
    std::vector<std::string> mvUnits = {"m3/h", "m3/h"};
    std::vector<double> mvValues = {12.5, 3.0};
    int outputs = 2;
    double interval = 60.0;
};

ArgumentBlock Interface(const Tags& t = {}) {
    ArgumentBlock b(RK_C_BASE);
    b.Text("APC1").Texts(t.mvNames).Texts({"TI200.PV"}).Texts({"FI300.PV"}).Texts(t.mvUnits);
    b.Texts({"C"}).Texts({"kg/s"}).Reals(t.mvValues).Reals({80.0}).Reals({2.25}).Integer(1);
    b.Real(t.interval).ArrayOutput(t.outputs);
    return b;
}

class ControllerInterfaceRoutine : public ::testing::Test {
protected:
    // The transcript is kept inside the library, not in the fixture, so it is emptied before each
    // test.
    void SetUp() override { Clear(); }
    // Symbol gives an untyped address, so the cast has to match the exported function's signature.
    // The text is copied into a string, which a later call or Clear can't change.
    std::string Transcript() const {
        return reinterpret_cast<const char* (*)()>(m_lib.Symbol("RivantaifTranscript"))();
    }
    void Clear() const { reinterpret_cast<void (*)()>(m_lib.Symbol("RivantaifClearTranscript"))(); }

    // Must stay declared ahead of `routine`, whose initialiser uses it: members are initialised in
    // declaration order.
    RoutineLibrary m_lib{"Rivantaif"};
    RK_Routine14 routine = m_lib.Form14("sprvnt");
};

TEST_F(ControllerInterfaceRoutine, TranscriptRecordsEachCallWithWhatItHandsOver) {
    ArgumentBlock b = Interface();
    ASSERT_EQ(b.Call14(routine, RK_CALL_PRECALL), RK_IFAIL_SUCCESS);
    // The block is reused, so both changes also show in the postcall line; the precall line keeps
    // 80 and active=1.
    b.SetReal(kCvValues, 81.5);
    b.SetInteger(kActive, 0);
    ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
    ASSERT_EQ(b.Call14(routine, RK_CALL_POSTCALL), RK_IFAIL_SUCCESS);
    const std::string lists = " interval=60 MV{FIC101.SP[m3/h]=12.5,FIC102.SP[m3/h]=3} ";
    EXPECT_EQ(Transcript(),
              "precall APC1 active=1" + lists + "CV{TI200.PV[C]=80} DV{FI300.PV[kg/s]=2.25}\n" +
                  "evaluate APC1 active=0" + lists +
                  "CV{TI200.PV[C]=81.5} DV{FI300.PV[kg/s]=2.25}\n" + "postcall APC1 active=0" +
                  lists + "CV{TI200.PV[C]=81.5} DV{FI300.PV[kg/s]=2.25}\n");
}

// Active, the outputs are the manipulated variables as they stand; inactive, the outputs keep
// the values the host preset.
TEST_F(ControllerInterfaceRoutine, OutputIsTheManipulatedVariablesWhileActive) {
    ArgumentBlock b = Interface();
    b.SetOutput(0, 7.0);
    b.SetOutput(1, 8.0);
    ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(0), 12.5);
    EXPECT_EQ(b.Output(1), 3.0);
    b.SetInteger(kActive, 0);
    // The active call has overwritten the outputs, so they are preset again. 7 and 8 differ from
    // the manipulated values 12.5 and 3, which shows that the inactive call left them alone.
    b.SetOutput(0, 7.0);
    b.SetOutput(1, 8.0);
    ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(0), 7.0);
    EXPECT_EQ(b.Output(1), 8.0);
}

TEST_F(ControllerInterfaceRoutine, MismatchedListsBadIntervalOrValuesFailUnrecorded) {
    // One fault each: one unit for two names, one output for two variables, an interval of 0, and
    // a value that is not a number.
    Tags unitsShort, outputsShort, noInterval, notANumber;
    unitsShort.mvUnits = {"m3/h"};
    outputsShort.outputs = 1;
    noInterval.interval = 0.0;
    notANumber.mvValues = {12.5, std::numeric_limits<double>::quiet_NaN()};
    for (const Tags& t : {unitsShort, outputsShort, noInterval, notANumber}) {
        ArgumentBlock b = Interface(t);
        EXPECT_NE(b.Call14(routine), RK_IFAIL_SUCCESS);
    }
    // Checked once after all four calls, so a line left by any of them would show.
    EXPECT_EQ(Transcript(), "");
}

} // namespace
} // namespace routines_test
