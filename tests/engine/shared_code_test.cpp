// Levels that compile to the same code share one copy of it; each keeps its own operand cells,
// values and messages.
#include "engine/probe.h"
#include "frame/engine/status.h"
#include "frame/engine/tape.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using enginetest::Probe;
using tolvane::engine::Tape;
using namespace tolvane;

namespace {

// Kernel rows, an interpreted row with a power's messages and a conditional row; `c` is its one
// constant, so that another value is another code.
void DeclareShared(Probe& p, double c) {
    p.declare = [c](Probe& t, Model& m) {
        m.add(Res(t.X * t.Y - t.Z));
        m.add(Res(Expr(pow(t.X, t.Y) - c)));
        m.add(If(t.Z > 0.0, Res(t.X - t.Z), Res(t.Y + t.Z)));
    };
}

std::unique_ptr<Probe> SetUpProbe(double c) {
    auto p = std::make_unique<Probe>();
    DeclareShared(*p, c);
    support::SetUp(*p);
    return p;
}

struct SharedEvaluation {
    std::vector<double> residuals, values;
    std::string printed;
};

SharedEvaluation EvaluateShared(Probe& p) {
    SharedEvaluation e{std::vector<double>(3, -1.0),
                       std::vector<double>(p.Book().entries.size(), -1.0), ""};
    testing::internal::CaptureStdout();
    EXPECT_EQ(p.Residuals(e.residuals.data(), 0, 0), 3);
    EXPECT_GE(p.Jacobian(e.values.data(), 0, 0), 0);
    e.printed = testing::internal::GetCapturedStdout();
    return e;
}

TEST(SharedCode, LevelsOfOneShapeShareOneCopy) {
    const long before = Tape::SharedCodes();
    {
        auto a = SetUpProbe(2.0), b = SetUpProbe(2.0);
        EXPECT_EQ(Tape::SharedCodes(), before + 1);
        auto other = SetUpProbe(3.0);
        EXPECT_EQ(Tape::SharedCodes(), before + 2);
        a.reset();
        EXPECT_EQ(Tape::SharedCodes(), before + 2);
        // The survivor still evaluates through the shared code.
        b->Values(2.0, 3.0, 1.0);
        EXPECT_EQ(EvaluateShared(*b).residuals, (std::vector<double>{5.0, 6.0, 1.0}));
    }
    EXPECT_EQ(Tape::SharedCodes(), before);
}

TEST(SharedCode, EachLevelReadsItsOwnValuesAndKeepsItsOwnMessages) {
    auto a = SetUpProbe(2.0), b = SetUpProbe(2.0);
    a->Values(2.0, 3.0, 1.0);
    b->Values(-2.0, 2.0, -1.0); // a negative base under a power: b's messages only
    const SharedEvaluation first = EvaluateShared(*a);
    const SharedEvaluation other = EvaluateShared(*b);
    const SharedEvaluation again = EvaluateShared(*a);
    EXPECT_EQ(first.residuals, (std::vector<double>{5.0, 6.0, 1.0}));
    EXPECT_EQ(first.residuals, again.residuals);
    EXPECT_EQ(first.values, again.values);
    EXPECT_EQ(first.printed, "");
    EXPECT_EQ(again.printed, "");
    EXPECT_EQ(other.residuals, (std::vector<double>{-3.0, 2.0, 1.0}));
    EXPECT_NE(other.printed, "");
    support::CheckEquations(*a);
}

TEST(SharedCode, NoMemoryForALevelsOwnBlockReleasesTheCode) {
    const long before = Tape::SharedCodes();
    auto a = SetUpProbe(2.0);
    int refused = 0;
    for (long successes = 0; successes < 50; ++successes) {
        Probe b;
        DeclareShared(b, 2.0);
        zeb::FailAllocationsAfter(successes);
        const int result = b.SetUpEquations();
        zeb::ClearAllocationFailure();
        if (result >= 0) break;
        EXPECT_EQ(result, kEngineOutOfMemory);
        EXPECT_EQ(Tape::SharedCodes(), before + 1);
        ++refused;
    }
    EXPECT_GE(refused, 2); // the shared code's block, then the level's own
    EXPECT_EQ(Tape::SharedCodes(), before + 1);
}

} // namespace
