// The helper members' reductions: their values over a set in its order, the skipped factor of a
// product, the indicators of a maximum and a minimum, and a position outside the set reported
// rather than answered with the start value.
#include "frame/vocabulary/helper_members.h"

#include "brenik/generic.h"
#include "frame/container.h"
#include "support/engine_checks.h"
#include "types/variables/array_instances.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>
#include <vector>

// A model whose four equations are the four reductions of one term over its names: S, P, MX and
// MN equal the sum, product, maximum and minimum of V(j) * W.
class HelperProbe : public RK_GENERICMODEL {
public:
    RK_STRINGSET NAMES;
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> V;
    RK_REALVARIABLE W;
    RK_REALVARIABLE S;
    RK_REALVARIABLE P;
    RK_REALVARIABLE MX;
    RK_REALVARIABLE MN;

    auto Term() {
        return [this](auto read, const char* j) -> decltype(auto) { return read(V(j)) * read(W); };
    }

    TOLVANE_TYPE(HelperProbe, RK_GENERICMODEL, "Model HELPERPROBE\t2006.5", Members, Dims,
                 Equations);
};

void HelperProbe::Members(tolvane::Members& m) {
    TOLVANE_ADD(NAMES);
    TOLVANE_ADD(V);
    TOLVANE_ADD(W);
    TOLVANE_ADD(S);
    TOLVANE_ADD(P);
    TOLVANE_ADD(MX);
    TOLVANE_ADD(MN);
}

void HelperProbe::Dims() {
    V.SetDim(NAMES);
}

void HelperProbe::Equations(tolvane::Model& m) {
    using namespace tolvane::helper;
    m.eq(S, Sum(NAMES.Value(), Term()));
    m.eq(P, Product(NAMES.Value(), Term()));
    m.eq(MX, Maximum(NAMES.Value(), Term()));
    m.eq(MN, Minimum(NAMES.Value(), Term()));
}

TOLVANE_DEFINE(HelperProbe);

namespace {

// A member as a helper reads it: its current value through v().
struct HelperCell {
    double x;
    double v() const { return x; }
};

struct HelperTerms {
    std::map<std::string, HelperCell> cells;
    TXValue Set() const {
        std::vector<std::string> names;
        for (const auto& [name, cell] : cells) names.push_back(name);
        return TXValue::StringSet(names);
    }
    auto Term() {
        return [this](auto read, const char* c) { return read(cells.at(c)); };
    }
};

TEST(HelperMembers, StartValuesOverAnEmptySet) {
    HelperTerms t;
    const TXValue empty = TXValue::StringSet({});
    EXPECT_EQ(tolvane::helper::Sigma(empty, t.Term()), 0.0);
    EXPECT_EQ(tolvane::helper::Prod(empty, -1, t.Term()), 1.0);
    EXPECT_EQ(tolvane::helper::Max(empty, -1, 0.0, t.Term()), -DBL_MAX);
    EXPECT_EQ(tolvane::helper::Min(empty, -1, 0.0, t.Term()), DBL_MAX);
}

TEST(HelperMembers, ReduceInTheSetsOrder) {
    HelperTerms t{{{"A", {2}}, {"B", {-3}}, {"C", {5}}}};
    EXPECT_EQ(tolvane::helper::Sigma(t.Set(), t.Term()), 4.0);
    EXPECT_EQ(tolvane::helper::Max(t.Set(), -1, 0.0, t.Term()), 5.0);
    EXPECT_EQ(tolvane::helper::Min(t.Set(), -1, 0.0, t.Term()), -3.0);
    // The sum adds each term to the running value: 1e16 + 1 + (-1e16) in that order is 0.
    HelperTerms order{{{"A", {1e16}}, {"B", {1}}, {"C", {-1e16}}}};
    EXPECT_EQ(tolvane::helper::Sigma(order.Set(), order.Term()), 0.0);
}

TEST(HelperMembers, ProductSkipsTheFactorAtItsPosition) {
    HelperTerms t{{{"A", {2}}, {"B", {3}}, {"C", {5}}}};
    struct Case {
        int skip;
        double product;
    };
    for (const Case& c : {Case{-1, 30}, Case{0, 15}, Case{1, 10}, Case{2, 6}, Case{3, 30}}) {
        SCOPED_TRACE(c.skip);
        EXPECT_EQ(tolvane::helper::Prod(t.Set(), c.skip, t.Term()), c.product);
    }
}

// Every term at the extreme, ties included, has the indicator 1.
TEST(HelperMembers, IndicatorsMarkEveryTermAtTheExtreme) {
    HelperTerms t{{{"A", {7}}, {"B", {1}}, {"C", {7}}}};
    const double top = tolvane::helper::Max(t.Set(), -1, 0.0, t.Term());
    const double bottom = tolvane::helper::Min(t.Set(), -1, 0.0, t.Term());
    const std::vector<double> maxima = {1, 0, 1}, minima = {0, 1, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(tolvane::helper::Max(t.Set(), k, top, t.Term()), maxima[k]) << k;
        EXPECT_EQ(tolvane::helper::Min(t.Set(), k, bottom, t.Term()), minima[k]) << k;
    }
}

// A position the set does not hold has no term: the indicator is 0 and the call says so, where
// the start value (the most negative double) would pass for a value.
TEST(HelperMembers, APositionOutsideTheSetIsReported) {
    HelperTerms t{{{"A", {7}}, {"B", {1}}}};
    for (int position : {2, 5, -2}) {
        SCOPED_TRACE(position);
        testing::internal::CaptureStdout();
        EXPECT_EQ(tolvane::helper::Max(t.Set(), position, 7.0, t.Term()), 0.0);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("Max: the position " + std::to_string(position) +
                            " is outside the set of 2 elements"),
                  std::string::npos)
            << said;
        testing::internal::CaptureStdout();
        EXPECT_EQ(tolvane::helper::Min(t.Set(), position, 1.0, t.Term()), 0.0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Min: the position"),
                  std::string::npos);
    }
}

// The engine's reductions of a term and the helper members' values of the same term agree, and
// the rows pass the generic checks.
TEST(HelperMembers, TheEnginesReductionIsTheMembersValue) {
    HelperProbe h;
    RK_Value names(TXValue::StringSet({"A", "B", "C"}), RK_Value::kUserFlag);
    ASSERT_GE(h.NAMES.Assign(&names), 0);
    h.SetDims();
    const std::map<std::string, double> values = {{"A", 2}, {"B", -3}, {"C", 5}};
    for (const auto& [name, value] : values) *h.V(name.c_str()).RealCell() = value;
    *h.W.RealCell() = 1.5;
    for (RK_REALVARIABLE* v : {&h.S, &h.P, &h.MX, &h.MN}) *v->RealCell() = 0;
    support::SetUp(h);
    std::vector<double> r(4);
    ASSERT_EQ(h.Residuals(r.data(), 0, 0), 4);
    const TXValue& set = h.NAMES.Value();
    using namespace tolvane::helper;
    EXPECT_DOUBLE_EQ(-r[0], Sigma(set, h.Term()));
    EXPECT_DOUBLE_EQ(-r[1], Prod(set, -1, h.Term()));
    EXPECT_DOUBLE_EQ(-r[2], Max(set, -1, 0.0, h.Term()));
    EXPECT_DOUBLE_EQ(-r[3], Min(set, -1, 0.0, h.Term()));
    EXPECT_DOUBLE_EQ(-r[2], 7.5);
    support::CheckEquations(h);
}

// A term written for integers takes a set's integers without the call naming their kind.
TEST(HelperMembers, ATermOverIntegersTakesTheSetsIntegers) {
    const auto twice = [](auto, int k) { return 2.0 * k; };
    const TXValue set = TXValue::IntegerSet({3, 1, 4});
    EXPECT_EQ(tolvane::helper::Sigma(set, twice), 16.0);
    EXPECT_EQ(tolvane::helper::Prod(set, 0, twice), 16.0);
    EXPECT_EQ(tolvane::helper::Max(set, -1, 0.0, twice), 8.0);
    EXPECT_EQ(tolvane::helper::Min(set, 1, 2.0, twice), 1.0);
    EXPECT_EQ(tolvane::helper::Sigma(TXValue::StringSet({"A"}), twice), 0.0);
}

// A term over names on a set of integers has no terms: the start value.
TEST(HelperMembers, ASetOfAnotherKindHasNoTerms) {
    HelperTerms t{{{"A", {7}}}};
    EXPECT_EQ(tolvane::helper::Sigma(TXValue::IntegerSet({1, 2}), t.Term()), 0.0);
}

} // namespace
