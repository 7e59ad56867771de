#include "engine/probe.h"
#include "frame/engine/status.h"
#include "support/engine_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

using enginetest::Probe;
using testing::Each;
using testing::Eq;
using namespace tolvane;

namespace {
std::atomic<long> g_news{0};
}

// Counts every allocation of this test program, to show that evaluation makes none. The
// replacement pair is malloc and free underneath, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_news;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// A base level that fails on request, below a level with one equation.
class FailingBase : public RK_GENERICMODEL {
public:
    explicit FailingBase(bool = true) {}
    int failure = 0;
    int SetUpEquations() override { return failure ? failure : RK_GENERICMODEL::SetUpEquations(); }
    int Residuals(double* r, int group, int offset) override {
        return failure ? failure : RK_GENERICMODEL::Residuals(r, group, offset);
    }
    int Jacobian(double* v, int group, int offset) override {
        return failure ? failure : RK_GENERICMODEL::Jacobian(v, group, offset);
    }
};

class OnFailingBase : public FailingBase {
public:
    RK_REALVARIABLE A;
    TOLVANE_TYPE(OnFailingBase, FailingBase, "Model ONFAILINGBASE\t2006.5", Equations);
};

void OnFailingBase::Equations(Model& m) {
    m.eq(A, 1.0);
}

TEST(BadInput, ANegativeBaseResultIsPassedUpAndNothingIsWritten) {
    OnFailingBase t;
    support::SetUp(t);
    t.failure = -3;
    std::vector<double> out(3, -9);
    EXPECT_EQ(t.Residuals(out.data(), 0, 1), -3);
    EXPECT_EQ(t.Jacobian(out.data(), 0, 1), -3);
    EXPECT_THAT(out, Each(Eq(-9)));
    const int before = RK_ModelType::m_stLastGroup;
    EXPECT_EQ(t.SetUpEquations(), -3);
    EXPECT_EQ(RK_ModelType::m_stLastGroup, before);
}

TEST(BadInput, EvaluationBeforeSetUpIsRefused) {
    Probe p;
    p.declare = [](Probe& t, Model& m) { m.eq(t.X, t.Y); };
    double out = -9;
    EXPECT_EQ(p.Residuals(&out, 0, 0), kEngineNotSetUp);
    EXPECT_EQ(out, -9);
}

// The structure stays the one built at set-up until the host builds it again, so a changed
// option can never make evaluation write outside the declared rows and entries.
TEST(BadInput, AnOptionChangedAfterSetUpKeepsTheBuiltStructure) {
    Probe p;
    p.declare = [](Probe& t, Model& m) {
        m.group([&] {
            if (t.OPTION.Text().CompareCI("Short") == 0)
                m.eq(t.X, t.Y);
            else
                m.eq(t.X * t.Y * t.Z, 1.0);
        });
    };
    RK_Value shortForm("Short", RK_Value::kUserFlag);
    p.OPTION.Assign(&shortForm);
    support::SetUp(p);
    RK_Value longForm("Long", RK_Value::kUserFlag);
    p.OPTION.Assign(&longForm);
    p.Values(2, 3, 4);
    std::vector<double> residuals(3, -9), values(4, -9);
    EXPECT_EQ(p.Residuals(residuals.data(), 0, 1), 2);
    EXPECT_EQ(p.Jacobian(values.data(), 0, 1), 3);
    EXPECT_THAT(residuals, testing::ElementsAre(-9, -1, -9));
    EXPECT_THAT(values, testing::ElementsAre(-9, 1, -1, -9));
    support::SetUp(p);
    EXPECT_EQ(p.Level().m_nLocalNZs, 3);
}

TEST(BadInput, ArrayElementsGoneSinceSetUpStopEvaluation) {
    Probe p;
    p.UseSet({1, 2});
    p.SetDims();
    p.declare = [](Probe& t, Model& m) { m.each(t.SET, [&](int i) { m.eq(t.ARR(i), 1.0); }); };
    support::SetUp(p);
    p.UseSet({1});
    std::vector<double> out(2, -9);
    EXPECT_EQ(p.Residuals(out.data(), 0, 0), kEngineStructureChanged);
    EXPECT_EQ(p.Jacobian(out.data(), 0, 0), kEngineStructureChanged);
    EXPECT_THAT(out, Each(Eq(-9)));
    support::SetUp(p);
    EXPECT_EQ(p.Residuals(out.data(), 0, 0), 1);
}

// Staleness belongs to the object: another object's arrays, or arrays of this object that its
// equations do not use, may change without stopping its evaluation.
TEST(BadInput, ArraysOfOtherObjectsChangingLeaveTheStructureCurrent) {
    Probe p, other;
    p.UseSet({1, 2});
    p.SetDims();
    p.declare = [](Probe& t, Model& m) { m.each(t.SET, [&](int i) { m.eq(t.ARR(i), 1.0); }); };
    support::SetUp(p);
    other.UseSet({1, 2, 3});
    other.SetDims();
    other.UseSet({});
    std::vector<double> out(2, -9);
    EXPECT_EQ(p.Residuals(out.data(), 0, 0), 2);
    p.UseSet({1, 2, 3});
    EXPECT_EQ(p.Residuals(out.data(), 0, 0), kEngineStructureChanged);
}

TEST(BadInput, EvaluationAllocatesNothing) {
    Probe p;
    p.UseSet({1, 2, 3});
    p.declare = [](Probe& t, Model& m) {
        m.eq(sum(t.SET, [&](int i) { return i * t.X; }), pow(t.Y, t.Z));
        m.add(If(t.X > t.Y, Eq(t.Z, 1.0), Eq0(t.Z)));
    };
    support::SetUp(p);
    p.Values(1, 2, 3);
    std::vector<double> residuals(2), values(7);
    const long news = g_news;
    const long blocks = zeb::LiveBlocks();
    for (int group : {0, p.Level().m_iGroupBase + 2}) {
        p.Residuals(residuals.data(), group, 0);
        p.Jacobian(values.data(), group, 0);
    }
    EXPECT_EQ(g_news, news);
    EXPECT_EQ(zeb::LiveBlocks(), blocks);
}

// A value that is not finite fails the evaluation with the equation's name instead of reaching
// the host as a number: in plain rows, in batched rows (the bad row named, not the first), in
// conditional rows (the first bad row named where later rows are bad too), in the later of
// consecutive statements, in a row the interpreter writes within a run of kernel rows (after a
// power message), for a derivative that is not finite where the residual is, and for an operand
// that is not finite where a value written depends on it. Finite values whose sum is beyond the
// range of reals are no failure.
TEST(BadInput, ValuesThatAreNotFiniteFailTheEvaluationNamingTheRow) {
    struct Case {
        const char* what;
        std::function<void(Probe&, Model&)> declare;
        double x, y, z;
        int residuals, jacobian;
        const char* row; // the equation and its row, as the message gives them
    };
    const std::vector<Case> cases = {
        {"division by zero", [](Probe& t, Model& m) { m.eq(t.X / t.Y, 1.0); }, 1, 0, 0,
         kEngineNonFinite, kEngineNonFinite, "\"RK_Eqn1\" (its row 1)"},
        {"logarithm of zero",
         [](Probe& t, Model& m) {
             m.eq(t.Z, 1.0);
             m.eq(log(t.X), t.Y);
         },
         0, 1, 1, kEngineNonFinite, kEngineNonFinite, "\"RK_Eqn2\" (its row 1)"},
        {"root's slope at zero", [](Probe& t, Model& m) { m.eq(sqrt(t.X), t.Y); }, 0, 0, 0, 1,
         kEngineNonFinite, "\"RK_Eqn1\" (its row 1)"},
        {"third row of a set",
         [](Probe& t, Model& m) { m.each(t.SET, [&](int i) { m.eq(t.X / (t.Y - i), 1.0); }); }, 1,
         3, 0, kEngineNonFinite, kEngineNonFinite, "\"RK_Eqn1\" (its row 3)"},
        {"conditional row",
         [](Probe& t, Model& m) { m.add(If(t.X > t.Y, Eq(t.Z / t.Y, 1.0), Eq0(t.Z))); }, 1, 0, 1,
         kEngineNonFinite, kEngineNonFinite, "\"RK_Eqn1\" (its row 1)"},
        {"conditional row among plain rows, a later row bad too",
         [](Probe& t, Model& m) {
             m.eq(t.X, 1.0);
             m.add(If(t.X > t.Y, Eq(t.Z / t.Y, 1.0), Eq0(t.Z)));
             m.eq(t.X / t.Y, 2.0);
         },
         1, 0, 1, kEngineNonFinite, kEngineNonFinite, "\"RK_Eqn2\" (its row 1)"},
        {"third of consecutive statements",
         [](Probe& t, Model& m) {
             m.eq(t.X, 1.0);
             m.eq(t.Y * t.Z, 1.0);
             m.eq(t.X / t.Z, 1.0);
             m.eq(t.Y / t.Z, 2.0);
         },
         1, 1, 0, kEngineNonFinite, kEngineNonFinite, "\"RK_Eqn3\" (its row 1)"},
        {"row after a power message",
         [](Probe& t, Model& m) {
             m.each(t.SET, [&](int i) { m.eq(pow(t.X - i, t.Y), t.Z / (t.Y - i)); });
         },
         1, 2, 1, kEngineNonFinite, kEngineNonFinite, "\"RK_Eqn1\" (its row 2)"},
        {"product beyond the range of reals",
         [](Probe& t, Model& m) { m.eq(t.X * t.Y * t.Z, 1.0); }, 1e200, 1e-300, 1e200, 1,
         kEngineNonFinite, "\"RK_Eqn1\" (its row 1)"},
        {"operand not finite, its derivative read",
         [](Probe& t, Model& m) { m.eq(t.X * t.Y, 1.0); }, 1, INFINITY, 0, kEngineNonFinite,
         kEngineNonFinite, "\"RK_Eqn1\" (its row 1)"},
        {"operand not finite, its derivatives constant", [](Probe& t, Model& m) { m.eq(t.X, t.Y); },
         INFINITY, 1, 0, kEngineNonFinite, 2, "\"RK_Eqn1\" (its row 1)"},
        {"operand not finite, no value depending on it",
         [](Probe& t, Model& m) { m.eq(fmax2(t.X, t.Y) - t.Z, 1.0); }, NAN, 1, 0, 1, 3, ""},
        {"finite values", [](Probe& t, Model& m) { m.eq(t.X / t.Y, 1.0); }, 1, 2, 0, 1, 2, ""},
        {"finite values summing beyond the range of reals",
         [](Probe& t, Model& m) { m.eq(t.X * t.Y + t.X * t.Z, 1.0); }, 1e308, 1, -1, 1, 4, ""},
        {"finite residuals of consecutive rows summing beyond the range of reals",
         [](Probe& t, Model& m) {
             m.eq(t.X, 0.0);
             m.eq(t.Y, 0.0);
         },
         1e308, 1e308, 0, 2, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.UseSet({1, 2, 3, 4});
        p.declare = c.declare;
        support::SetUp(p);
        p.Values(c.x, c.y, c.z);
        std::vector<double> out(16);
        testing::internal::CaptureStdout();
        const int residuals = p.Residuals(out.data(), 0, 0);
        const int jacobian = p.Jacobian(out.data(), 0, 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(residuals, c.residuals);
        EXPECT_EQ(jacobian, c.jacobian);
        if (*c.row)
            EXPECT_THAT(printed, testing::HasSubstr(std::string("PROBE: a ") +
                                                    (residuals < 0 ? "residual" : "derivative") +
                                                    " of equation " + c.row + " is not finite"));
        else
            EXPECT_EQ(printed, "");
        // The next evaluation at finite values succeeds: nothing of the failure is kept.
        p.Values(2, 5, 1);
        EXPECT_GE(p.Residuals(out.data(), 0, 0), 0);
    }
}

TEST(BadInput, NoMemoryForTheTapeIsAFailure) {
    Probe p;
    p.declare = [](Probe& t, Model& m) { m.eq(t.X, t.Y); };
    zeb::FailAllocationsAfter(0);
    const int result = p.SetUpEquations();
    zeb::ClearAllocationFailure();
    EXPECT_EQ(result, kEngineOutOfMemory);
}

} // namespace

TOLVANE_DEFINE(OnFailingBase);
