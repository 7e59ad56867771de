/*
 * Checks the derivatives that the Jacobian writes for small declarations, and the messages printed
 * while they are computed. Most tests pass a declaration and a point to Entries, which sets up a
 * new Probe, moves its variables there and returns the entries in row order. The message tests
 * wrap that same path in a capture of stdout. Where a point lies away from kinks and ties, the
 * analytic values are compared with finite differences instead of written numbers. A last test
 * replaces one of the engine's rules with a type's own.
 */
#include "engine/probe.h"
#include "support/engine_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using enginetest::Probe;
using testing::ElementsAreArray;
using namespace tolvane;

namespace {

using Declaration = std::function<void(Probe&, Model&)>;

// The values Jacobian writes for a one-row declaration at X, Y, Z.
std::vector<double> Entries(const Declaration& declare, double x, double y, double z) {
    Probe p;
    p.declare = declare;
    support::SetUp(p);
    p.Values(x, y, z);
    // The book's entries are known once the set-up has run, so the buffer can be sized only after
    // it. Jacobian then fills it from offset 0, and group 0 asks for the whole evaluation.
    std::vector<double> values(p.Book().entries.size());
    p.Jacobian(values.data(), 0, 0);
    return values;
}

// The expected values follow the occurrences in the row, not the variables: X * X at 3 gives two
// entries of 3 for X, while sqr(X) gives a single 6.
struct RuleCase {
    const char* name;
    Declaration declare;
    double x, y, z;
    std::vector<double> expected;
};

TEST(DerivativeRules, EachOccurrenceGetsItsOwnFactor) {
    // Entries carry the sign of their side, so Y right of the equals sign gives -1. The quotient
    // at 3 / 2 gives 1 / 2 = 0.5 and -3 / 4 = -0.75. At a tie, fmax2 and fmin2 give both arguments
    // the full factor 1 rather than sharing it. The power 2^3 gives 3 * 4 = 12 toward the base and
    // ln 2 * 8 toward the exponent.
    const RuleCase cases[] = {
        {"difference", [](Probe& t, Model& m) { m.eq(t.X, t.Y); }, 1, 2, 0, {1, -1}},
        {"twice", [](Probe& t, Model& m) { m.eq(t.X * t.X, t.Y); }, 3, 2, 0, {3, 3, -1}},
        {"quotient", [](Probe& t, Model& m) { m.eq0(t.X / t.Y); }, 3, 2, 0, {0.5, -0.75}},
        {"sum of a product",
         [](Probe& t, Model& m) { m.eq0(t.X + t.Y * t.Z); },
         1,
         2,
         5,
         {1, 5, 2}},
        {"negation", [](Probe& t, Model& m) { m.eq0(-t.X); }, 4, 0, 0, {-1}},
        {"exp", [](Probe& t, Model& m) { m.eq0(exp(t.X)); }, 1, 0, 0, {std::exp(1.0)}},
        {"ln without guard", [](Probe& t, Model& m) { m.eq0(log(t.X)); }, 0, 0, 0, {HUGE_VAL}},
        {"sqr", [](Probe& t, Model& m) { m.eq0(sqr(t.X)); }, 3, 0, 0, {6}},
        {"sqrt", [](Probe& t, Model& m) { m.eq0(sqrt(t.X)); }, 4, 0, 0, {0.25}},
        {"abs at zero", [](Probe& t, Model& m) { m.eq0(fabs(t.X)); }, 0, 0, 0, {1}},
        {"abs below zero", [](Probe& t, Model& m) { m.eq0(fabs(t.X)); }, -2, 0, 0, {-1}},
        {"fmax2 tie", [](Probe& t, Model& m) { m.eq0(fmax2(t.X, t.Y)); }, 2, 2, 0, {1, 1}},
        {"fmax2", [](Probe& t, Model& m) { m.eq0(fmax2(t.X, t.Y)); }, 3, 2, 0, {1, 0}},
        {"fmin2 tie", [](Probe& t, Model& m) { m.eq0(fmin2(t.X, t.Y)); }, 2, 2, 0, {1, 1}},
        {"fmin2", [](Probe& t, Model& m) { m.eq0(fmin2(t.X, t.Y)); }, 3, 2, 0, {0, 1}},
        {"power",
         [](Probe& t, Model& m) { m.eq0(pow(t.X, t.Y)); },
         2,
         3,
         0,
         {12, std::log(2.0) * 8}},
        {"power at zero base",
         [](Probe& t, Model& m) { m.eq0(pow(t.X, t.Y)); },
         0,
         0,
         0,
         {0, DBL_MAX}},
        {"product with a zero factor",
         [](Probe& t, Model& m) {
             // With factors 0, 2 and 5 the entry for X is 2 * 5 = 10. Dividing the whole product
             // by the factor would give 0 / 0 here, so the rule must multiply the other factors.
             m.eq0(product(TXValue::IntegerSet({1, 2, 3}), [&](int i) -> RK_REALVARIABLE& {
                 return i == 1 ? t.X : i == 2 ? t.Y : t.Z;
             }));
         },
         0,
         2,
         5,
         {10, 0, 0}},
        {"maximum over a set",
         [](Probe& t, Model& m) {
             // Two elements tie at 4 and both get 1, as with fmax2; the third, below them, gets 0.
             m.eq0(maximum(TXValue::IntegerSet({1, 2, 3}), [&](int i) -> RK_REALVARIABLE& {
                 return i == 1 ? t.X : i == 2 ? t.Y : t.Z;
             }));
         },
         4,
         4,
         1,
         {1, 1, 0}},
        {"iround and delay",
         [](Probe& t, Model& m) { m.eq0(iround(t.X) + delay_value(t.Y, t.Z)); },
         1.2,
         1,
         1,
         {0, 1, 0}},
        {"time derivative", [](Probe& t, Model& m) { m.eq(der(t.X), t.Y); }, 0, 0, 0, {1, -1}},
    };
    // The matcher compares doubles exactly and also checks their number, so an expected value has
    // to be written as the expression that yields the same double.
    for (const auto& c : cases)
        EXPECT_THAT(Entries(c.declare, c.x, c.y, c.z), ElementsAreArray(c.expected)) << c.name;
}

struct PowerMessage {
    double x, y;
    const char* message; // null: none
};

TEST(DerivativeRules, PowerDerivativePrintsItsMessagesAndGoesOn) {
    const PowerMessage cases[] = {
        {0, 2, nullptr}, // p = 0: nothing to say
        {0, -1, "Calculating analytic derivative: left of 'raise to power of' must not be zero"},
        {-2, 2,
         "Calculating analytic derivative: left of 'raise to power of' must not be negative"},
        {2, 2, nullptr},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        // The capture spans the set-up inside Entries as well as the Jacobian, so the cases
        // without a message also require a silent set-up.
        const auto values = Entries([](Probe& t, Model& m) { m.eq0(pow(t.X, t.Y)); }, c.x, c.y, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(values.size(), 2u);
        if (c.message)
            EXPECT_THAT(out, testing::HasSubstr(c.message)) << c.x << "^" << c.y;
        else
            EXPECT_EQ(out, "") << c.x << "^" << c.y;
    }
}

TEST(DerivativeRules, AMixedDeclarationMatchesFiniteDifferences) {
    Probe p;
    p.UseSet({1, 2, 3});
    p.declare = [](Probe& t, Model& m) {
        // References, so that the rows are declared on the Probe's own variables and not on copies
        // of them.
        auto& x = t.X;
        auto& y = t.Y;
        auto& z = t.Z;
        m.eq(x * y, z / (y + 2));
        m.eq(pow(x, y), exp(z) + log(y) + sqr(x) + sqrt(y) - fabs(z));
        m.eq(sum(t.SET, [&](int i) { return i * x * y; }),
             product(t.SET, [&](int i) { return x + i; }));
        // The two points below take different branches: fmin2 picks y at 0.7 against 2.1 but z at
        // -0.4 against 1.9, and the minimum moves from i = 1 (2.1) to i = 3 (-1.2).
        m.eq(fmax2(x, y) - fmin2(y, z), minimum(t.SET, [&](int i) { return z * i; }));
        m.each(t.SET, [&](int i) { m.eq0(pow(x, i) - y / z); });
    };
    support::SetUp(p);
    // Both points keep y above zero for log and sqrt, and stay clear of z = 0 and of ties, where a
    // finite difference would not match a one-sided rule.
    support::CheckEquations(p,
                            {[&] { p.Values(1.3, 0.7, 2.1); }, [&] { p.Values(2.2, 1.9, -0.4); }});
}

} // namespace

namespace {

// Messages come in the order of the row's entries: a power's message toward its base before
// those of the base's own powers, its message toward the exponent after them.
TEST(DerivativeRules, PowerMessagesComeInTheOrderOfTheEntries) {
    const char* zero = "left of 'raise to power of' must not be zero";
    const char* negative = "left of 'raise to power of' must not be negative";
    // The first two cases swap the terms at the same point, so the bases 0 and -2 must swap their
    // messages too. In the third, the inner base is -2 and the outer one (-2)^3 = -8, giving one
    // message for each negative base.
    const struct {
        const char* name;
        Declaration declare;
        double x, y, z;
        std::vector<const char*> messages;
    } cases[] = {
        {"two powers, the first with a zero base",
         [](Probe& t, Model& m) { m.eq0(pow(t.X, t.Y) + pow(t.Z, t.Y)); },
         0,
         -1,
         -2,
         {zero, negative}},
        {"two powers, the first with a negative base",
         [](Probe& t, Model& m) { m.eq0(pow(t.Z, t.Y) + pow(t.X, t.Y)); },
         0,
         -1,
         -2,
         {negative, zero}},
        {"a power of a power",
         [](Probe& t, Model& m) { m.eq0(pow(pow(t.Z, t.Y), t.X)); },
         -1,
         3,
         -2,
         {negative, negative}},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        Entries(c.declare, c.x, c.y, c.z);
        const std::string out = testing::internal::GetCapturedStdout();
        std::vector<std::string> found;
        for (size_t at = 0; at < out.size();) {
            const size_t z = out.find(zero, at), n = out.find(negative, at);
            // A text that is not found gives npos, the largest size_t, so the minimum is the
            // earlier of the matches and is npos itself only when neither text is left.
            const size_t next = std::min(z, n);
            if (next == std::string::npos) break;
            found.push_back(next == z ? zero : negative);
            // One step past the start of the match is enough to keep the search from finding it
            // again.
            at = next + 1;
        }
        EXPECT_THAT(found, ElementsAreArray(c.messages)) << c.name;
    }
}

// |a| with a slope of 0 at a = 0 instead of the engine's +1.
void FlatAtZero(double a, double, double, double g, double& da, double&) {
    // The factor g that reaches the absolute value is already multiplied in here: for fabs(Y) * Z
    // at Y = -2 and Z = 3 it is 3, and da becomes -3.
    da = a > 0 ? g : a < 0 ? -g : 0.0;
}

TEST(DerivativeRules, ATypesOwnRuleTakesThePlaceOfTheEnginesForItsLevel) {
    const Declaration own = [](Probe& t, Model& m) {
        m.rule(EOp_Abs, FlatAtZero);
        m.eq0(fabs(t.X) + fabs(t.Y) * t.Z);
    };
    // X at 0 shows the type's rule with a 0; Y gives -3 by either rule, and Z gets |Y| = 2.
    EXPECT_THAT(Entries(own, 0, -2, 3), ElementsAreArray({0.0, -3.0, 2.0}));
    // The same row without the rule, on a new Probe, gives the engine's 1 for X again, so the
    // replacement does not outlast the type that declared it.
    const Declaration engine = [](Probe& t, Model& m) { m.eq0(fabs(t.X) + fabs(t.Y) * t.Z); };
    EXPECT_THAT(Entries(engine, 0, -2, 3), ElementsAreArray({1.0, -3.0, 2.0}));
    Probe p;
    p.declare = own;
    support::SetUp(p);
    // At X = 0.5 the type's rule is the true slope, so it must agree with finite differences.
    support::CheckEquations(p, {[&] { p.Values(0.5, -2, 3); }});
}

} // namespace
