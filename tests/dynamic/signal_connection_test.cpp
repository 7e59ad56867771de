// Control signals between variables on the driver: a reader shares its source's value, one
// source feeds several readers, and what cannot be a signal is refused, a value that a signal
// hands a state its own rows determine named with both.
#include "first_order_models.h"
#include "sheet_helpers.h"
#include "sim/flowsheet.h"

#include <gtest/gtest.h>

namespace {

using dynamic_test::Lag;

void AddLags(sim::Flowsheet& sheet, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        auto* lag = new Lag;
        lag->AddRef();
        ASSERT_TRUE(sheet.Adopt(lag, name)) << sheet.Error();
    }
}

Lag& Get(const sim::Flowsheet& sheet, const char* name) {
    return *dynamic_cast<Lag*>(sheet.Find(name));
}

TEST(SignalConnections, ReadersShareTheirSourcesValueAndRaiseTheHostsMarks) {
    sim::Flowsheet sheet;
    AddLags(sheet, {"A", "B", "C"});
    ASSERT_TRUE(sheet.SetValue("A.U", 7.5));
    ASSERT_TRUE(sheet.SetValue("A.X", 2.0));
    ASSERT_TRUE(sheet.ConnectSignal("A.X", "B.U")) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.ConnectSignal("A.X", "C.U")) << sheet.Error();
    EXPECT_EQ(sheet.Solve().status, -1);
    EXPECT_NE(sheet.Error().find("the signal A.X was connected to C.U"), std::string::npos)
        << sheet.Error();
    for (const char* reader : {"B.U", "C.U"}) ASSERT_TRUE(sheet.SetSpec(reader, RK_FREE));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    Lag &a = Get(sheet, "A"), &b = Get(sheet, "B"), &c = Get(sheet, "C");
    EXPECT_EQ(b.U.RealCell(), a.X.RealCell());
    EXPECT_EQ(c.U.RealCell(), a.X.RealCell());
    EXPECT_EQ(c.U.fv(), 2.0); // the source's value is the connection's
    EXPECT_TRUE(b.U.ISCONNECTED().Logical());
    EXPECT_TRUE(a.X.ISCONNECTEDASOUTPUT().Logical());
    EXPECT_FALSE(a.X.ISCONNECTED().Logical());
    EXPECT_FALSE(b.U.ISCONNECTEDASOUTPUT().Logical());
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_DOUBLE_EQ(c.X.fv(), 7.5);
}

TEST(SignalConnections, WhatIsNoSignalIsRefused) {
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    };
    const Case cases[] = {
        {"A.X", "B.TAU", "both must be distinct real variables"},
        {"A.NOPE", "B.U", "both must be distinct real variables"},
        {"A.X", "A.X", "both must be distinct real variables"},
        {"A.SOLMODE", "B.U", "B.U reads A.X already"},
    };
    sim::Flowsheet sheet;
    AddLags(sheet, {"A", "B"});
    ASSERT_TRUE(sheet.ConnectSignal("A.X", "B.U")) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (const Case& c : cases) {
        EXPECT_FALSE(sheet.ConnectSignal(c.from, c.to)) << c.from << " -> " << c.to;
        EXPECT_NE(sheet.Error().find(c.says), std::string::npos) << sheet.Error();
    }
    // The refusals left the structure standing; a fixed reader of a free source is refused
    // when the solve starts, since the solve would move a value that was fixed.
    const sim::SolveReport report = sheet.Solve();
    EXPECT_NE(report.message.find("B.U (fixed) reads A.X (free)"), std::string::npos)
        << report.message;
}

// The on/off controller's set point, a state its own row holds still in a run (and at its steady
// value in a solve), fed by a step signal's output: the value is determined twice. The refusal
// names the set point and its source, and both rows.
TEST(SignalConnections, AStateItsSourceAndItsOwnRowDetermineIsNamed) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    dynamic_test::Adopt<dynamic_test::Pulse>(sheet, "P");
    ASSERT_TRUE(sheet.Add("ONOFFCONTROL", "TC")) << sheet.Error();
    ASSERT_TRUE(sheet.ConnectSignal("P.OUT", "TC.SP")) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    sim::DynamicOptions options;
    options.endTime = 0.1;
    options.interval = 0.01;
    for (const std::string& refusal : {sheet.Solve().message, sheet.RunDynamic(options).message})
        for (const char* says : {"not square", "TC.SP", "P.OUT", "connected", "determined twice",
                                 "P equation RK_Eqn2", "TC equation RK_Eqn11"})
            EXPECT_NE(refusal.find(says), std::string::npos) << says << " in: " << refusal;
}

} // namespace
