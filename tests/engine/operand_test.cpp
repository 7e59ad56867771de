// Operands of their own: a text compared with a string parameter in a condition, the current
// element of an integer loop as a term, and the reductions over a set at their edges.
#include "engine/probe.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using enginetest::Probe;
using testing::ElementsAre;
using testing::ElementsAreArray;
using namespace tolvane;

namespace {

// Goes through Assign as a user value, and may be called between evaluations without another
// set-up.
void SetOption(Probe& p, const char* value) {
    RK_Value v(value, RK_Value::kUserFlag);
    p.OPTION.Assign(&v);
}

// Z = X while OPTION is "Yes" and X > Y, else Z = 0.
void Clipping(Probe& t, Model& m) {
    m.add(If(text("Yes") == t.OPTION && t.X > t.Y, Eq(t.Z, t.X), Eq0(t.Z)));
}

TEST(TextInConditions, IsSubmittedAsATextTermBeforeTheParameter) {
    Probe p;
    p.declare = Clipping;
    support::Recording recording;
    support::SetUp(p);
    // Operators precede their operands, and the number ending an AddTerm is its row. The then
    // branch comes first, the condition's own terms follow AddCondExpress, and the else branch
    // closes the list.
    EXPECT_THAT(recording.Texts(&p, {"AddOp", "AddTerm", "AddCondExpress"}),
                ElementsAre("AddOp 20 0", "AddTerm Z 0", "AddTerm X 0", "AddCondExpress 0 RK_If1 1",
                            "AddOp 5 0", "AddOp 8 0", "AddTerm \"Yes\" 0", "AddTerm OPTION 0",
                            "AddOp 9 0", "AddTerm X 0", "AddTerm Y 0", "AddOp 1 0", "AddTerm Z 0"));
    // Z and X of the first branch and Z of the second make three entries; the operands of the
    // condition add none.
    EXPECT_EQ(p.Level().m_nLocalNZs, 3);
}

TEST(TextInConditions, ComparesWithoutRegardToCaseAtEachEvaluation) {
    // With X = 3, Y = 1 and Z = 4 the first branch leaves Z - X = 1 and the second Z = 4. "Yess"
    // shows that a matching beginning is not enough.
    const struct {
        const char* option;
        double residual;
    } cases[] = {{"Yes", 1}, {"yes", 1}, {"YES", 1}, {"No", 4}, {"Yess", 4}, {"", 4}};
    Probe p;
    p.declare = Clipping;
    SetOption(p, "Yes");
    support::SetUp(p);
    // X > Y holds for these values, so the text comparison alone picks the branch.
    p.Values(3, 1, 4);
    for (const auto& c : cases) {
        // The option changes after set-up, so the result is right only if the condition reads the
        // parameter anew at each evaluation.
        SetOption(p, c.option);
        double residual = -9;
        EXPECT_EQ(p.Residuals(&residual, 0, 0), 1);
        EXPECT_EQ(residual, c.residual) << c.option;
    }
    support::CheckEquations(p, {[&] { SetOption(p, "YES"); }, [&] { SetOption(p, "No"); }});
}

// ARR(k) = 1 / (1 + X * k) over the integer set, k entering as the loop's element.
void Abscissa(Probe& t, Model& m) {
    // The residual is ARR(k) - k / (1 + X * k). The element occurs twice, and each occurrence is a
    // term of its own.
    m.each(t.SET, [&](int k) { m.eq(t.ARR(k), element(k) / (1.0 + t.X * element(k))); });
}

TEST(LoopElements, AreTermsWithAnEntryAndADerivative) {
    Probe p;
    p.UseSet({2, 3});
    // ARR takes its dimension from SET, so the set is filled before this call.
    p.SetDims();
    p.declare = Abscissa;
    support::Recording recording;
    support::SetUp(p);
    // Each row has four entries in the order of its terms: ARR, element, X, element. The two
    // occurrences of the element are not merged, and being no variable they are recorded as 0.
    EXPECT_THAT(recording.Texts(&p, {"AddNonZero"}),
                ElementsAre("AddNonZero ARR.2", "AddNonZero 0", "AddNonZero X", "AddNonZero 0",
                            "AddNonZero ARR.3", "AddNonZero 0", "AddNonZero X", "AddNonZero 0"));
    EXPECT_THAT(recording.Texts(&p, {"AddTerm"}),
                ElementsAre("AddTerm ARR.2 0", "AddTerm index:2 0", "AddTerm 1 0", "AddTerm X 0",
                            "AddTerm index:2 0", "AddTerm ARR.3 1", "AddTerm index:3 1",
                            "AddTerm 1 1", "AddTerm X 1", "AddTerm index:3 1"));
    // An element's entry keeps its place in the pattern but has no operand, so code walking the
    // entries must expect null here.
    EXPECT_EQ(p.Book().entries[1].operand, nullptr);
    p.Values(0.5, 0, 0);
    std::vector<double> values(8, -9);
    EXPECT_EQ(p.Jacobian(values.data(), 0, 0), 8);
    // Row of k = 2: D = 1 + X k = 2; d/dk of -(k / D) through each occurrence, and d/dX.
    EXPECT_THAT(values, ElementsAre(1, -1.0 / 2, 2.0 * 2 / 4, 2.0 * 0.5 / 4, 1, -1.0 / 2.5,
                                    3.0 * 3 / 6.25, 3.0 * 0.5 / 6.25));
    support::CheckEquations(p, {[&] { p.Values(0.3, 0, 0); }});
}

TEST(LoopElements, InAConditionTakeNoEntry) {
    Probe p;
    p.UseSet({1, 2});
    p.declare = [](Probe& t, Model& m) {
        // With Y = 2, k = 1 takes the second branch and leaves Z = 1, while k = 2 takes the first
        // and leaves Z - X = 1 - 7 = -6.
        m.each(t.SET, [&](int k) { m.add(If(element(k) == t.Y, Eq(t.Z, t.X), Eq0(t.Z))); });
    };
    support::Recording recording;
    support::SetUp(p);
    // Two rows with three entries each, Z and X from one branch and Z from the other.
    EXPECT_EQ(p.Level().m_nLocalNZs, 6);
    p.Values(7, 2, 1);
    std::vector<double> residuals(2, -9);
    p.Residuals(residuals.data(), 0, 0);
    EXPECT_THAT(residuals, ElementsAre(1, -6));
}

struct ReductionCase {
    const char* name;
    EOp code;
    std::vector<double> terms;
    double value;
    std::vector<double> derivatives;
};

// A term below the starting limit leaves the limit standing: the maximum of minus infinity is
// -DBL_MAX, and the term, not equal to it, gets derivative 0. Terms that equal the result get 1
// each, so {2, 5, 5} gives {0, 1, 1}.
TEST(Reductions, StartAtTheFiniteLimitsAndGiveTiesTheFullDerivative) {
    const double inf = HUGE_VAL;
    const ReductionCase cases[] = {
        {"maximum of none", EOp_Max, {}, -DBL_MAX, {}},
        {"minimum of none", EOp_Min, {}, DBL_MAX, {}},
        {"maximum of minus infinity", EOp_Max, {-inf}, -DBL_MAX, {0}},
        {"minimum of infinity", EOp_Min, {inf}, DBL_MAX, {0}},
        {"maximum of infinities", EOp_Max, {inf, inf}, inf, {1, 1}},
        {"maximum with a tie", EOp_Max, {2, 5, 5}, 5, {0, 1, 1}},
        {"minimum with a tie", EOp_Min, {2, 5, 2}, 2, {1, 0, 1}},
        {"sum of none", EOp_Sum, {}, 0, {}},
        {"product of none", EOp_Prod, {}, 1, {}},
    };
    for (const auto& c : cases) {
        Probe p;
        std::vector<int> positions;
        // The set is 0 to n - 1, matching the indices into terms; no terms give an empty set.
        for (size_t k = 0; k < c.terms.size(); ++k) positions.push_back(static_cast<int>(k));
        p.UseSet(positions);
        p.SetDims();
        p.declare = [&](Probe& t, Model& m) {
            // Setting the reduction to zero makes the residual the reduced value itself and the
            // Jacobian its plain derivatives.
            m.eq0(SetOperator(
                c.code, t.SET.Value(), [&](int k) -> auto& { return t.ARR(k); }));
        };
        support::SetUp(p);
        for (size_t k = 0; k < c.terms.size(); ++k)
            *p.ARR(static_cast<int>(k)).RealCell() = c.terms[k];
        double residual = -9;
        std::vector<double> values(c.terms.size(), -9);
        p.Residuals(&residual, 0, 0);
        p.Jacobian(values.data(), 0, 0);
        EXPECT_EQ(residual, c.value) << c.name;
        EXPECT_THAT(values, ElementsAreArray(c.derivatives)) << c.name;
    }
}

} // namespace
