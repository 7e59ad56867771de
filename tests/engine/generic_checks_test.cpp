// The generic checks catch what they are for: a type that yields no rows, and a residual that
// moves with an operand outside its pattern.
#include "engine/probe.h"
#include "support/engine_checks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using enginetest::Probe;
using namespace tolvane;

namespace {

// Its first residual also reads Z, which its pattern does not hold.
class Leaky : public Probe {
public:
    int Residuals(double* residuals, int group, int offset) override {
        const int end = Probe::Residuals(residuals, group, offset);
        if (end >= 0 && (group == 0 || group == Level().m_iGroupBase + 1))
            residuals[offset] += 1e-3 * Z.fv();
        return end;
    }
};

Probe* g_subject = nullptr;

TEST(GenericChecks, FlagAResidualThatMovesWithAnOperandOutsideItsPattern) {
    Leaky p;
    p.declare = [](Probe& t, Model& m) {
        m.eq(t.X, t.Y);
        m.eq(t.Z, 1.0);
    };
    support::SetUp(p);
    p.Values(1, 2, 3);
    g_subject = &p;
    EXPECT_NONFATAL_FAILURE(support::CheckEquations(*g_subject),
                            "changes when an operand outside its pattern moves");
}

TEST(GenericChecks, FlagADeclarationThatYieldsNoRows) {
    Probe p;
    p.declare = [](Probe& t, Model& m) {
        m.each(TXValue::IntegerSet({}), [&](int) { m.eq0(t.X); });
    };
    support::SetUp(p);
    g_subject = &p;
    EXPECT_NONFATAL_FAILURE(support::CheckEquations(*g_subject), "the declaration yields no rows");
}

} // namespace
