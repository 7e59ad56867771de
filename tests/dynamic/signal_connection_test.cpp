// Control signals between variables on the driver: a reader shares its source's value, one
// source feeds several readers, and what cannot be a signal is refused.
#include "first_order_models.h"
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

} // namespace
