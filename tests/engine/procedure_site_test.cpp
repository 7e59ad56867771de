/*
 * Checks how a procedure call sits among ordinary equations: its place in names, rows and groups
 * at set-up, and in the residual and Jacobian arrays at evaluation. WithCall declares one equation
 * on each side of the call, so a shift in numbering or offset shows in the row that follows. The
 * remaining tests cover a label, a call without a procedure object, a failing procedure and a null
 * call site.
 */
#include "engine/probe.h"
#include "frame/engine/status.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using enginetest::DoublingSite;
using enginetest::G;
using enginetest::Probe;
using testing::ElementsAre;
using namespace tolvane;

namespace {

constexpr int kId = 177831896;

// The rows are X - Y, Z - 2 * X and Y - 3, with 2, 2 and 1 entries, five in all.
void WithCall(Probe& t, Model& m, bool registers, const char* label) {
    m.eq(t.X, t.Y);
    m.call(new DoublingSite(t.Z, t.X, registers), kId, 0, label);
    m.eq(t.Y, 3.0);
}

TEST(ProcedureSites, TakeTheirPlaceAmongTheStatements) {
    Probe p;
    p.declare = [](Probe& t, Model& m) { WithCall(t, m, true, nullptr); };
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    const auto s = support::SetUp(p);
    EXPECT_EQ(s.setUp, 3);
    EXPECT_EQ(p.m_nNonZeros, 5);
    EXPECT_THAT(recording.Texts(&p, {"AddEquation", "AddProcExpression", "AddProcCall"}),
                ElementsAre("AddEquation RK_Eqn1 0 " + G(b + 1), "AddEquation [1] 1 " + G(b + 2),
                            "AddProcExpression 1 1 RK_Eqn2", "AddProcCall " + G(b + 2) + " 1",
                            "AddEquation RK_Eqn3 2 " + G(b + 3)));
    p.Values(2, 1, 5);
    // Two leading places, then three rows or five entries; the fill of -9 shows which places stay
    // unwritten.
    std::vector<double> residuals(5, -9), values(7, -9);
    recording.Clear();
    // Evaluation starts at offset 2 and returns the offset after the last value: 2 + 3 = 5 here
    // and 2 + 5 = 7 for the Jacobian.
    EXPECT_EQ(p.Residuals(residuals.data(), 0, 2), 5);
    EXPECT_EQ(p.Jacobian(values.data(), 0, 2), 7);
    // X = 2, Y = 1 and Z = 5 give 2 - 1 = 1, 5 - 4 = 1 and 1 - 3 = -2.
    EXPECT_THAT(residuals, ElementsAre(-9, -9, 1, 1, -2));
    EXPECT_THAT(values, ElementsAre(-9, -9, 1, -1, 1, -2, 1));
    // The call's id is announced once and then reset to 0 over both evaluations together.
    EXPECT_THAT(recording.Texts(&p, {"ProcedureEquation"}),
                ElementsAre("ProcedureEquation 4 " + std::to_string(kId), "ProcedureEquation 0 0"));
    support::CheckEquations(p);
}

TEST(ProcedureSites, ALabelNamesTheCall) {
    Probe p;
    p.declare = [](Probe& t, Model& m) { WithCall(t, m, true, "Rig_doubling"); };
    support::Recording recording;
    support::SetUp(p);
    // The given label replaces RK_Eqn2, the name the call would otherwise take from its number.
    EXPECT_THAT(recording.Texts(&p, {"AddProcExpression"}),
                ElementsAre("AddProcExpression 1 1 Rig_doubling"));
}

// A call the host answers no procedure object for is passed over: nothing is written for its
// rows and the offset does not move, so the next row lands where the call's would have been.
TEST(ProcedureSites, AnAbsentProcedureIsPassedOverWithoutMovingTheOffset) {
    Probe p;
    p.declare = [](Probe& t, Model& m) { WithCall(t, m, false, nullptr); };
    support::SetUp(p);
    p.Values(2, 1, 5);
    std::vector<double> residuals(3, -9), values(5, -9);
    EXPECT_EQ(p.Residuals(residuals.data(), 0, 0), 2);
    EXPECT_EQ(p.Jacobian(values.data(), 0, 0), 3);
    // Y - 3 = -2 lands in the second place, and the third keeps its fill.
    EXPECT_THAT(residuals, ElementsAre(1, -2, -9));
    EXPECT_THAT(values, ElementsAre(1, -1, 1, -9, -9));
}

TEST(ProcedureSites, AProceduresFailureEndsTheEvaluation) {
    Probe p;
    p.declare = [](Probe& t, Model& m) { WithCall(t, m, true, nullptr); };
    support::SetUp(p);
    // Create sets last, so it can be used only after set-up.
    DoublingSite::last->status = -5;
    std::vector<double> residuals(3, -9), values(5, -9);
    // The negative status is returned in place of an end offset, and the row after the call is not
    // written.
    EXPECT_EQ(p.Residuals(residuals.data(), 0, 0), -5);
    EXPECT_EQ(p.Jacobian(values.data(), 0, 0), -5);
    EXPECT_EQ(residuals[2], -9);
}

TEST(ProcedureSites, ANullCallSiteIsRefused) {
    Probe p;
    p.declare = [](Probe&, Model& m) { m.call(nullptr, kId, 0); };
    // The refusal is the return value of SetUpEquations, so the test calls it directly.
    EXPECT_EQ(p.SetUpEquations(), kEngineBadDeclaration);
}

} // namespace
