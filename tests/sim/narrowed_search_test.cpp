// The narrowing of a bracket of a sign change, on functions that a false position alone does not
// narrow: the tiny value a comparison takes where its sides are equal, at an end of the bracket;
// signs that differ a rounding apart; a jump across three hundred decades, or to an infinite value.
// Each search ends within its bound of evaluations, on an end of a bracket of the width asked for
// across which the values it met change sign, at the root.
#include "../host/sim/src/narrowed.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace narrowed_search {

// The value a comparison takes where its sides are equal, as the switching functions give it.
const double kMark = std::sqrt(std::numeric_limits<double>::min());

// A crossing as a step's interpolant gave it: the signal 1e-7 - 50 (t - 0.4113)^2 meets 0 at
// kRoot, where it is the mark (of the sign of its slope there, about 100 (0.4113 - kRoot), as a
// comparison that holds from that point on takes it); the search starts from a point on the other
// side.
constexpr double kRoot = 0.41125527864045014;
constexpr double kBefore = 0.41125527122868638;
constexpr double kStepWidth = 9.55e-15;

std::function<double(double)> Crossing(double slope) {
    return [slope](double t) {
        return t == kRoot ? std::copysign(kMark, slope) : slope * (t - kRoot);
    };
}

// The crest itself touching zero at kRoot, where it is the mark.
double Touch(double t) {
    return t == kRoot ? kMark : -4.47e-3 * std::fabs(t - kRoot);
}

// The crossing with the signs of points a rounding apart alternating within 1e-12 of it, as a
// value that is the difference of two nearly equal ones comes out.
double Rounded(double t) {
    const double noise = std::bit_cast<std::uint64_t>(t) % 2 == 0 ? 1.0 : -1.0;
    return 4.47e-3 * (t - kRoot + noise * 1e-12);
}

struct Case {
    const char* name;
    std::function<double(double)> f;
    double a, c, width;
    double root, within; // where the sign changes, and how closely that is known
};

const Case kCases[] = {
    {"the mark at the far end", Crossing(4.47e-3), kBefore, kRoot, kStepWidth, kRoot, 0.0},
    {"the mark at the near end", Crossing(4.47e-3), kRoot, kBefore, kStepWidth, kRoot, 0.0},
    {"the mark on a falling crossing", Crossing(-4.47e-3), kBefore, kRoot, kStepWidth, kRoot, 0.0},
    {"the mark on a shallower crossing", Crossing(1e-3), kBefore, kRoot, kStepWidth, kRoot, 0.0},
    {"the mark at the top of a crest", Touch, kBefore, kRoot, kStepWidth, kRoot, 0.0},
    {"signs that differ a rounding apart", Rounded, kBefore, kRoot + 1e-9, kStepWidth, kRoot,
     1e-12},
    {"a jump across three hundred decades", [](double t) { return t < 0.3 ? -1e-150 : 1e150; }, 0.0,
     1.0, 1e-13, 0.3, 0.0},
    {"a jump to an infinite value",
     [](double t) { return t < 0.3 ? -1.0 : std::numeric_limits<double>::infinity(); }, 0.0, 1.0,
     1e-13, 0.3, 0.0},
    {"an exponential across fifty decades", [](double u) { return std::exp(u) - std::exp(-242.5); },
     -255.7, -127.7, 1e-13, -242.5, 0.0},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class NarrowedSearch : public testing::TestWithParam<Case> {};

TEST_P(NarrowedSearch, EndsWithinItsBoundOnABracketOfTheWidthAtTheRoot) {
    const Case& k = GetParam();
    // Every value met, the bracket's ends first; past a million evaluations the function refuses,
    // which ends a search that would go on.
    std::vector<std::pair<double, double>> met = {{k.a, k.f(k.a)}, {k.c, k.f(k.c)}};
    const sim::Trial at = [&](double t, double& value) {
        if (met.size() > 1000000) return false;
        value = k.f(t);
        met.emplace_back(t, value);
        return true;
    };
    const double r = sim::Narrowed(at, k.a, met[0].second, k.c, met[1].second, k.width);

    const double halvings = std::ceil(std::log2(std::fabs(k.c - k.a) / k.width));
    EXPECT_LE(met.size() - 2, sim::kFalsePositionPoints + halvings);
    EXPECT_GE(r, std::fmin(k.a, k.c));
    EXPECT_LE(r, std::fmax(k.a, k.c));
    EXPECT_NEAR(r, k.root, k.within + k.width);
    // r is a root, or an end of a bracket of the width: a point met within it on the other side of
    // zero.
    double atR = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [t, value] : met)
        if (t == r) atR = value;
    bool bracketed = atR == 0.0;
    for (const auto& [t, value] : met)
        bracketed |= std::fabs(t - r) <= k.width && (value > 0) != (atR > 0);
    EXPECT_TRUE(bracketed) << "no value across zero within " << k.width << " of " << r;
}

// A function the false position narrows: the bracket is found in a few evaluations, where halving
// alone would take 44.
TEST(NarrowedSearch, ASmoothFunctionNarrowsByFalsePosition) {
    int evaluations = 0;
    const sim::Trial cube = [&](double t, double& value) {
        ++evaluations;
        value = t * t * t - 2.0;
        return true;
    };
    const double r = sim::Narrowed(cube, 1.0, -1.0, 2.0, 6.0, 1e-13);
    EXPECT_NEAR(r, std::cbrt(2.0), 1e-13);
    EXPECT_LE(evaluations, 12);
}

INSTANTIATE_TEST_SUITE_P(Functions, NarrowedSearch, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace narrowed_search
