/*
 * Checks a heat stream whose duty goes from the inlet port through the stream's own Q to the
 * outlet port by two equality rows. The inlet connection decides only whether Q is fixed or free;
 * the rows stay the same. Each test, and each pass of a loop, makes its own stream, so no spec or
 * connection carries over.
 */
#include "ports/heat_stream.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::ElementsAre;

extern "C" RK_HEATSTREAM* HEATSTREAMFactory();

namespace {

TEST(HeatStream, RegistersItsMembers) {
    RK_HEATSTREAM s;
    std::vector<std::string> names;
    for (auto* p : s.Properties()) names.push_back(p->Name());
    EXPECT_THAT(names, ElementsAre("IN_HS", "OUT_HS", "Q"));
    EXPECT_STREQ(s.Q.Description(), "Heat flow rate");
    EXPECT_EQ(s.IN_HS.Direction(), 4);
    EXPECT_EQ(s.OUT_HS.Direction(), 8);
    EXPECT_EQ(s.OUT_HS.HostPortTypeValue(), 2);
    EXPECT_STREQ(s.IN_HS.Q.Description(), "Heat flow rate");
    EXPECT_TRUE(s.ContainerDerivesFrom("model heatstream\t2006.5"));
    EXPECT_FALSE(s.ContainerDerivesFrom("Model WORKSTREAM\t2006.5"));
}

TEST(HeatStream, SpecFollowsTheInletConnection) {
    for (bool connected : {false, true}) {
        RK_HEATSTREAM s;
        // The connection is set before the assignments run, because they choose the spec from it.
        s.IN_HS.SetConnected(connected);
        support::Recording recording;
        s.ExecuteAssignments(50, 0);
        const auto calls = recording.Calls(&s.Q.SPEC(), {"Assign"});
        // Exactly one of the two assignments may run; the fatal check also protects the access to
        // calls[0].
        ASSERT_EQ(calls.size(), 1u);
        // Assignment 1 fixes Q when nothing is connected to the inlet, and assignment 2 frees it
        // when the inlet supplies the value.
        EXPECT_EQ(calls[0].args[2], connected ? "2" : "1");
        EXPECT_EQ(s.Q.CurrSpec(), connected ? RK_FREE : RK_FIXED);
    }
}

TEST(HeatStream, SubmitsTwoRowsAndPassesTheGenericChecks) {
    for (bool connected : {false, true}) {
        RK_HEATSTREAM s;
        s.IN_HS.SetConnected(connected);
        // The counter is read anew in each pass, since the build of the pass before has moved it
        // on.
        const int b = RK_ModelType::m_stLastGroup;
        support::Recording recording;
        const auto structure = support::Build(s);
        EXPECT_EQ(structure.rows, 2);
        EXPECT_THAT(recording.Texts(&s, {"AddEquation", "AddOp", "AddTerm"}),
                    ElementsAre("AddEquation RK_Eqn1 0 " + std::to_string(b + 1), "AddOp 20 0",
                                "AddTerm Q 0", "AddTerm IN_HS.Q 0",
                                "AddEquation RK_Eqn2 1 " + std::to_string(b + 2), "AddOp 20 1",
                                "AddTerm OUT_HS.Q 1", "AddTerm Q 1"));
        EXPECT_EQ(s.Level().m_nLocalNZs, 4);
        *s.Q.RealCell() = 7;
        *s.IN_HS.Q.RealCell() = 4;
        *s.OUT_HS.Q.RealCell() = 1;
        std::vector<double> r(2);
        EXPECT_EQ(s.Residuals(r.data(), 0, 0), 2);
        // The rows give 7 - 4 = 3 and 1 - 7 = -6. Three different duties make a swapped or wrong
        // operand visible.
        EXPECT_THAT(r, ElementsAre(3, -6));
        support::CheckEquations(s);
    }
}

TEST(HeatStreamExport, FactoryReturnsAnInitialisedStream) {
    RK_HEATSTREAM* s = HEATSTREAMFactory();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->RefCount(), 1u);
    s->Release();
}

} // namespace
