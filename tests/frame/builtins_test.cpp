// The built-in functions.
#include "frame/builtins.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Pins the built-in functions to exact results at their edges: ties, signed zeros, NaN, infinities
// and values beyond the range of int. Results are compared with EXPECT_EQ, except that a NaN
// result is asked for with std::isnan, since NaN is unequal to itself. The set functions are tried
// on string, integer and empty sets and on null.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(Builtins, Sqr) {
    EXPECT_EQ(sqr(3.0), 9.0);
    EXPECT_EQ(sqr(-1.5), 2.25);
    EXPECT_TRUE(std::isnan(sqr(kNaN)));
}

TEST(Builtins, Fmax2AndFmin2ReturnTheFirstArgumentOnATie) {
    EXPECT_EQ(fmax2(1, 1), 1);
    EXPECT_EQ(fmin2(1, 1), 1);
    EXPECT_EQ(fmax2(2, 3), 3);
    EXPECT_EQ(fmax2(3, 2), 3);
    EXPECT_EQ(fmin2(2, 3), 2);
    EXPECT_EQ(fmin2(3, 2), 2);
    // -0 and 0 tie: the first argument, sign included.
    EXPECT_TRUE(std::signbit(fmax2(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(fmax2(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(fmin2(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(fmin2(0.0, -0.0)));
}

// Any ordered comparison with NaN is false, so a form like a >= b ? a : b gives both this and the
// tie rule above. std::fmax and std::fmin would not do: they return the 3 in either order.
TEST(Builtins, Fmax2AndFmin2WithNaNReturnTheSecondArgument) {
    EXPECT_EQ(fmax2(kNaN, 3), 3);
    EXPECT_TRUE(std::isnan(fmax2(3, kNaN)));
    EXPECT_EQ(fmin2(kNaN, 3), 3);
    EXPECT_TRUE(std::isnan(fmin2(3, kNaN)));
}

// There is no zero result: either zero counts as positive, and NaN, failing x >= 0, as negative.
TEST(Builtins, Sgn) {
    EXPECT_EQ(sgn(0.0), 1.0);
    EXPECT_EQ(sgn(-0.0), 1.0);
    EXPECT_EQ(sgn(-1e-300), -1.0);
    EXPECT_EQ(sgn(5.0), 1.0);
    EXPECT_EQ(sgn(kNaN), -1.0);
    EXPECT_EQ(sgn(-kInf), -1.0);
}

TEST(Builtins, ItruncTruncatesTowardZero) {
    EXPECT_EQ(itrunc(-2.7), -2);
    EXPECT_EQ(itrunc(2.7), 2);
    EXPECT_EQ(itrunc(-0.0), 0);
    // Above INT_MAX as a double, yet in range once the fraction is dropped.
    EXPECT_EQ(itrunc(2147483647.9), INT_MAX);
    EXPECT_EQ(itrunc(-2147483648.9), INT_MIN);
}

// Converting such values to int is undefined in C++, so they must be caught before the cast: NaN
// gives 0, the rest the nearer limit.
TEST(Builtins, ItruncOfNaNAndOutOfRangeValuesIsDefined) {
    EXPECT_EQ(itrunc(kNaN), 0);
    EXPECT_EQ(itrunc(-kNaN), 0);
    EXPECT_EQ(itrunc(2147483648.0), INT_MAX);
    EXPECT_EQ(itrunc(1e300), INT_MAX);
    EXPECT_EQ(itrunc(kInf), INT_MAX);
    EXPECT_EQ(itrunc(-2147483649.0), INT_MIN);
    EXPECT_EQ(itrunc(-1e300), INT_MIN);
    EXPECT_EQ(itrunc(-kInf), INT_MIN);
}

TEST(Builtins, IroundRoundsHalvesAwayFromZero) {
    EXPECT_EQ(iround(2.5), 3);
    EXPECT_EQ(iround(-2.5), -3);
    EXPECT_EQ(iround(2.4999), 2);
    EXPECT_EQ(iround(1.4999), 1);
    EXPECT_EQ(iround(0.5), 1);
    EXPECT_EQ(iround(-0.5), -1);
    EXPECT_EQ(iround(0.0), 0);
    EXPECT_EQ(iround(-0.0), 0);
    EXPECT_EQ(iround(-0.4), 0);
}

TEST(Builtins, IroundOfNaNAndOutOfRangeValuesIsDefined) {
    EXPECT_EQ(iround(kNaN), 0);
    EXPECT_EQ(iround(2147483647.4), INT_MAX);
    // Rounds to 2147483648, one past INT_MAX, and is held at the limit; the .4 above rounds down
    // into range.
    EXPECT_EQ(iround(2147483647.6), INT_MAX);
    EXPECT_EQ(iround(-2147483648.4), INT_MIN);
    EXPECT_EQ(iround(-2147483648.6), INT_MIN);
    EXPECT_EQ(iround(1e20), INT_MAX);
    EXPECT_EQ(iround(-kInf), INT_MIN);
}

TEST(Builtins, Lnot) {
    EXPECT_EQ(lnot(true), 0);
    EXPECT_EQ(lnot(false), 1);
}

// The second argument has no effect on the result.
TEST(Builtins, DelayValueIsTheCurrentValue) {
    EXPECT_EQ(delay_value(4, 10), 4);
    EXPECT_EQ(delay_value(-1.5, 0), -1.5);
}

TEST(Builtins, SetContainsAndSetSizeAskTheHost) {
    // Each element of the literal is closed by a quote, the last one too, which makes three.
    const TXValue set = TXValue::FromSetLiteral("Mass\"Mole\"StdVol\"");
    EXPECT_NE(set_contains("Mole", &set), 0);
    EXPECT_NE(set_contains("mole", &set), 0) << "the host compares without regard to case";
    EXPECT_EQ(set_contains("Volume", &set), 0);
    EXPECT_EQ(set_size(&set), 3);
    const TXValue empty = TXValue::StringSet({});
    EXPECT_EQ(set_size(&empty), 0);
    EXPECT_EQ(set_contains("Mass", &empty), 0);
    const TXValue integers = TXValue::IntegerSet({1, 2, 5});
    // Members of an integer set are asked for by their text.
    EXPECT_NE(set_contains("5", &integers), 0);
    EXPECT_EQ(set_size(&integers), 3);
    // A null set answers as an empty one.
    EXPECT_EQ(set_contains("Mass", nullptr), 0);
    EXPECT_EQ(set_size(nullptr), 0);
}

} // namespace
