#include "sim/flowsheet.h"

#include "frame/printer.h"
#include "ports/heat_stream.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

namespace {

class Flowsheets : public ::testing::Test {
protected:
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};

    double value(const std::string& path) {
        auto* v = dynamic_cast<RK_VarParam*>(sheet.Find(path));
        EXPECT_NE(v, nullptr) << path;
        return v ? v->fv() : 0.0;
    }

    // Three streams of one type in a chain: S1 -> S2 -> S3.
    void chain(const char* type, const char* in, const char* out) {
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        for (const char* name : {"S1", "S2", "S3"})
            ASSERT_TRUE(sheet.Add(type, name)) << sheet.Error();
        ASSERT_TRUE(sheet.Connect(std::string("S1.") + out, std::string("S2.") + in));
        ASSERT_TRUE(sheet.Connect(std::string("S2.") + out, std::string("S3.") + in));
    }
};

TEST_F(Flowsheets, WorkStreamsPassTheirInputsDownTheChain) {
    chain("WORKSTREAM", "IN_WS", "OUT_WS");
    ASSERT_TRUE(sheet.SetValue("S1.W", 250.0));
    ASSERT_TRUE(sheet.SetValue("S1.SPEED", 1500.0));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    EXPECT_EQ(sheet.Rows(), 12);
    EXPECT_EQ(sheet.Unknowns(), 12);
    auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(report.iterations, 1); // the system is linear
    for (const char* path : {"S2.W", "S3.W", "S3.OUT_WS.W"}) EXPECT_DOUBLE_EQ(value(path), 250.0);
    EXPECT_DOUBLE_EQ(value("S3.SPEED"), 1500.0);
}

TEST_F(Flowsheets, HeatStreamsPassTheirInputsDownTheChain) {
    chain("HEATSTREAM", "IN_HS", "OUT_HS");
    ASSERT_TRUE(sheet.SetValue("S1.Q", -3.5));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(report.iterations, 1);
    EXPECT_DOUBLE_EQ(value("S3.OUT_HS.Q"), -3.5);
}

// After a Build the variables read cells of the flowsheet's own; an object someone else still
// holds keeps the values it showed when the flowsheet goes.
TEST(FlowsheetCells, AnObjectHeldBeyondItsFlowsheetKeepsItsValues) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    auto* held = new RK_HEATSTREAM;
    held->AddRef(); // ours
    held->AddRef(); // the one the flowsheet takes
    {
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("HEATSTREAM", "S1"));
        ASSERT_TRUE(sheet.Adopt(held, "S2"));
        ASSERT_TRUE(sheet.Connect("S1.OUT_HS", "S2.IN_HS"));
        ASSERT_TRUE(sheet.SetValue("S1.Q", 4.25));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        ASSERT_TRUE(sheet.Solve().converged);
    }
    EXPECT_EQ(held->Q.fv(), 4.25);
    EXPECT_EQ(held->IN_HS.Q.fv(), 4.25);
    held->Release();
}

TEST_F(Flowsheets, OneVariableTooManyFixedIsNamed) {
    chain("HEATSTREAM", "IN_HS", "OUT_HS");
    ASSERT_TRUE(sheet.SetSpec("S2.Q", RK_FIXED));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    auto report = sheet.Solve();
    EXPECT_FALSE(report.converged);
    EXPECT_NE(report.message.find("not square"), std::string::npos) << report.message;
    // S2.Q comes down the chain already; S2's first equation, Q = IN_HS.Q, is the one too many.
    EXPECT_NE(report.message.find("over-specified: S2 equation RK_Eqn1"), std::string::npos)
        << report.message;
}

TEST_F(Flowsheets, OneVariableTooFewFixedIsNamed) {
    chain("HEATSTREAM", "IN_HS", "OUT_HS");
    ASSERT_TRUE(sheet.SetSpec("S1.Q", RK_FREE));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    auto report = sheet.Solve();
    EXPECT_FALSE(report.converged);
    // One equation ties S1.Q to its inlet's Q, the head of the chain: either is the one to fix.
    const std::string::size_type named = report.message.find("under-specified: ");
    ASSERT_NE(named, std::string::npos) << report.message;
    const std::string variable =
        report.message.substr(named + std::string("under-specified: ").size());
    EXPECT_TRUE(variable == "S1.Q" || variable == "S1.IN_HS.Q") << report.message;
}

TEST_F(Flowsheets, UnknownTypesAndPathsAreRefused) {
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    EXPECT_FALSE(sheet.Add("NOSUCHTYPE", "X"));
    EXPECT_NE(sheet.Error().find("NOSUCHTYPE"), std::string::npos);
    ASSERT_TRUE(sheet.Add("WORKSTREAM", "S1"));
    EXPECT_FALSE(sheet.Add("WORKSTREAM", "s1"));
    EXPECT_FALSE(sheet.Connect("S1.OUT_WS", "S1.NOPORT"));
    EXPECT_FALSE(sheet.SetValue("S1.NOVAR", 1.0));
}

} // namespace

namespace {
// A heat stream whose evaluation fails the way a library object reports failure: it says why,
// then answers a negative status.
class FailingHeatStream : public RK_HEATSTREAM {
public:
    int Residuals(double* residuals, int group, int offset) override {
        int end = RK_HEATSTREAM::Residuals(residuals, group, offset);
        TxPrint(-1, "Model HEATSTREAM: the heat flow cannot be evaluated");
        return end < 0 ? end : -7;
    }
};
} // namespace

// The reason comes first, then the status it led to.
TEST(FlowsheetStatus, ANegativeLibraryStatusStopsTheSolveWithThatStatus) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.Adopt(new FailingHeatStream, "F"));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    auto report = sheet.Solve();
    EXPECT_FALSE(report.converged);
    EXPECT_EQ(report.status, -7);
    EXPECT_EQ(report.message,
              "F: Model HEATSTREAM: the heat flow cannot be evaluated; F: Residuals returned -7");
    EXPECT_EQ(sheet.Error(), report.message);
}
