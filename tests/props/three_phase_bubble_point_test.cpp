// The rigorous three-phase routine beside the bubble points of hydrocarbons with water: a vapour
// forms exactly where the feed's liquids, split as they stand without it, would put out a vapour
// summing above one. Each bubble point is located here from the package's activity coefficients
// and K-values alone; the routine's flashes by temperature, by vapour fraction and by enthalpy
// are judged against it.
#include "props/nrtl.h"
#include "props/phase_properties.h"
#include "props/root_finding.h"
#include "props/three_phase_flash.h"
#include "props/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace props {
namespace {

// The dry part of a feed: its components and their shares of it.
struct Dry {
    std::vector<std::string_view> names;
    std::vector<double> shares;
};

const Dry kDryFeeds[] = {
    {{"METHANE"}, {1.0}},
    {{"ETHANE"}, {1.0}},
    {{"PROPANE"}, {1.0}},
    {{"N-BUTANE"}, {1.0}},
    {{"N-PENTANE"}, {1.0}},
    {{"N-HEXANE"}, {1.0}},
    {{"N-HEPTANE"}, {1.0}},
    {{"BENZENE"}, {1.0}},
    {{"TOLUENE"}, {1.0}},
    {{"BENZENE", "TOLUENE"}, {0.5, 0.5}},
    {{"N-PENTANE", "BENZENE"}, {0.2, 0.8}},
    {{"N-HEXANE", "N-HEPTANE"}, {0.5, 0.5}},
};
constexpr double kWaterShares[] = {0.5, 0.8, 0.9, 0.95};
constexpr double kPressures[] = {1.0, 3.0, 10.0}; // bar
// The temperatures tested, from the bubble point (K): a microkelvin off, the liquids' vapour
// sums 3e-8 or more from one (a feed of two components has its three phases over some 1e-7 K).
constexpr double kOffsets[] = {-0.1, -1e-3, -1e-6, 1e-6, 1e-3, 0.1};
// The vapour fraction given to the flash by vapour fraction: a vapour just formed.
constexpr double kSmallVapour = 1e-4;
// How far above one the vapour of a liquid may sum before that liquid must boil.
constexpr double kAboveOne = 1e-9;
// The rigorous split; which liquid is named the second does not move the phase fractions.
const LiquidSplit kSplit{SecondLiquid::Density, {}};
// The sanitized build takes every fifth feed.
#ifdef TOLVANE_SANITIZED_SLICE
constexpr std::size_t kEvery = 5;
#else
constexpr std::size_t kEvery = 1;
#endif

struct Feed {
    std::string name;
    std::vector<std::string_view> components; // water last
    std::vector<double> z;
    double p;
};

std::vector<Feed> Feeds() {
    std::vector<Feed> feeds;
    for (const Dry& dry : kDryFeeds)
        for (const double water : kWaterShares)
            for (const double p : kPressures) {
                Feed f{"", dry.names, {}, p};
                f.components.push_back("WATER");
                for (const double share : dry.shares) f.z.push_back((1.0 - water) * share);
                f.z.push_back(water);
                for (const std::string_view c : dry.names) f.name += std::string(c) + "_";
                char text[48];
                std::snprintf(text, sizeof text, "water%g_%gbar", water, p);
                f.name += text;
                std::erase(f.name, '-');
                std::replace(f.name.begin(), f.name.end(), '.', 'p');
                feeds.push_back(f);
            }
    std::vector<Feed> slice;
    for (std::size_t i = 0; i < feeds.size(); i += kEvery) slice.push_back(feeds[i]);
    return slice;
}

// The feed's liquids as they stand without a vapour: gamma(x1) x1 = gamma(x2) x2 with the feed
// shared between them, by substitution from the liquids given (one liquid, the feed itself,
// where it does not split). False where that does not converge.
struct Liquids {
    std::vector<double> x1, x2;
};

bool SplitWithoutVapour(const ComponentSet& set, double t, const std::vector<double>& z,
                        Liquids& l) {
    const std::size_t n = z.size();
    std::vector<double> g1(n), g2(n), r(n);
    for (int iter = 0; iter < 5000; ++iter) {
        ln_gamma(set, to_kelvin(t), l.x1, g1);
        ln_gamma(set, to_kelvin(t), l.x2, g2);
        for (std::size_t i = 0; i < n; ++i) r[i] = std::exp(g1[i] - g2[i]);
        const double second = rachford_rice(z, r);
        double change = 0.0, sum1 = 0.0, sum2 = 0.0;
        Liquids next{std::vector<double>(n), std::vector<double>(n)};
        for (std::size_t i = 0; i < n; ++i) {
            next.x1[i] = z[i] / (1.0 + second * (r[i] - 1.0));
            next.x2[i] = r[i] * next.x1[i];
            sum1 += next.x1[i];
            sum2 += next.x2[i];
        }
        for (std::size_t i = 0; i < n; ++i) {
            next.x1[i] /= sum1;
            next.x2[i] /= sum2;
            change =
                std::max({change, std::abs(next.x1[i] - l.x1[i]), std::abs(next.x2[i] - l.x2[i])});
        }
        l = next;
        if (change <= 1e-14) return true;
    }
    return false;
}

// Sum K(x) x: the vapour the liquid x would put out at (t, p).
double VapourSum(const ComponentSet& set, double t, double p, const std::vector<double>& x) {
    std::vector<double> lnk(x.size());
    ln_k_values(set, t, p, x, lnk);
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) sum += std::exp(lnk[i]) * x[i];
    return sum;
}

double Apart(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

class BesideTheBubblePoint : public testing::TestWithParam<Feed> {
protected:
    void SetUp() override {
        const Feed& f = GetParam();
        set = ComponentSet::resolve(f.components).value();
        z = f.z;
        p = f.p;
        // The liquids start apart: the dry feed with a trace of water, and water with traces.
        const std::size_t n = z.size(), w = n - 1;
        start.x1.assign(n, 1e-6);
        start.x2.assign(n, 1e-6);
        start.x2[w] = 1.0;
        for (std::size_t i = 0; i < w; ++i) start.x1[i] = z[i] / (1.0 - z[w]);
        bubble = BubblePoint();
    }

    // The feed's liquids without vapour at t, and the sum of the vapour they would put out.
    double WithoutVapour(double t, Liquids& l) const {
        l = start;
        if (!SplitWithoutVapour(set, t, z, l)) return std::nan("");
        return VapourSum(set, t, p, l.x1);
    }

    // Where that sum passes one, by bisection from a bracket widened about the routine's own
    // bubble point, taken only as a place to start.
    double BubblePoint() const {
        const Result<ThreePhaseState> guess = flash3_pv(set, p, 0.0, z, kSplit);
        double lo = guess ? guess->t : 25.0, hi = lo;
        Liquids l;
        for (double step = 0.5; !(WithoutVapour(lo, l) < 1.0) && step < 1e3; step *= 2.0)
            lo -= step;
        for (double step = 0.5; !(WithoutVapour(hi, l) > 1.0) && step < 1e3; step *= 2.0)
            hi += step;
        if (!(WithoutVapour(lo, l) < 1.0 && WithoutVapour(hi, l) > 1.0)) return std::nan("");
        while (hi - lo > 1e-10 * std::max(1.0, std::abs(lo))) {
            const double mid = 0.5 * (lo + hi);
            (WithoutVapour(mid, l) > 1.0 ? hi : lo) = mid;
        }
        return 0.5 * (lo + hi);
    }

    // A vapour stands wherever the feed's liquids without it would put out one summing above
    // one, and nowhere they would put out less; the liquids beside it put out one summing to
    // one, and without it the state's liquids are the feed's split, putting out at most one.
    void ExpectVapourWhereItForms(const ThreePhaseState& s) const {
        Liquids alone;
        const double sum = WithoutVapour(s.t, alone);
        if (s.vf > 0.0)
            EXPECT_GE(sum, 1.0 - kAboveOne) << "a vapour below the bubble point, at " << s.t;
        else
            EXPECT_LE(sum, 1.0 + kAboveOne) << "no vapour above the bubble point, at " << s.t;
        const std::vector<const std::vector<double>*> present = [&] {
            std::vector<const std::vector<double>*> l;
            if (s.lf1() > 0.0) l.push_back(&s.x1);
            if (s.lf2 > 0.0) l.push_back(&s.x2);
            return l;
        }();
        for (const std::vector<double>* x : present) {
            const double own = VapourSum(set, s.t, s.p, *x);
            if (s.vf > 0.0) {
                EXPECT_NEAR(own, 1.0, kAboveOne) << "vapour fraction " << s.vf;
                continue;
            }
            EXPECT_LE(own, 1.0 + kAboveOne) << "no vapour at " << s.t << " C";
            EXPECT_LE(std::min(Apart(*x, alone.x1), Apart(*x, alone.x2)), 1e-8);
        }
    }

    ComponentSet set;
    std::vector<double> z;
    double p = 0.0, bubble = 0.0;
    Liquids start;
};

// The T-P flash has a vapour just above the bubble point and none below; given the enthalpy of
// each of its states, the P-H flash returns it.
TEST_P(BesideTheBubblePoint, TpAndPhFlashesHaveAVapourAboveIt) {
    ASSERT_TRUE(std::isfinite(bubble));
    for (const double offset : kOffsets) {
        SCOPED_TRACE(offset);
        const Result<ThreePhaseState> s = flash3_tp(set, bubble + offset, p, z, kSplit);
        ASSERT_TRUE(s) << s.message();
        EXPECT_EQ(s->vf > 0.0, offset > 0.0);
        ExpectVapourWhereItForms(*s);
        const Result<ThreePhaseState> ph = flash3_ph(set, p, s->enthalpy(), z, kSplit);
        ASSERT_TRUE(ph) << ph.message();
        EXPECT_NEAR(ph->t, s->t, 1e-7);
        EXPECT_EQ(ph->vf > 0.0, s->vf > 0.0);
        ExpectVapourWhereItForms(*ph);
    }
}

// Given a vapour just formed, the flash returns a temperature at or above the bubble point, in
// the state the T-P flash gives there; a feed of two components has its three phases at one
// temperature, the bubble point itself.
TEST_P(BesideTheBubblePoint, PvFlashOfASmallVapourIsTheTpFlash) {
    ASSERT_TRUE(std::isfinite(bubble));
    const Result<ThreePhaseState> at = flash3_pv(set, p, 0.0, z, kSplit);
    ASSERT_TRUE(at) << at.message();
    EXPECT_NEAR(at->t, bubble, 1e-7);
    const Result<ThreePhaseState> s = flash3_pv(set, p, kSmallVapour, z, kSplit);
    ASSERT_TRUE(s) << s.message();
    EXPECT_NEAR(s->vf, kSmallVapour, 1e-12);
    ExpectVapourWhereItForms(*s);
    if (z.size() == 2) {
        EXPECT_NEAR(s->t, bubble, 1e-7);
        return;
    }
    EXPECT_GT(s->t, bubble);
    const Result<ThreePhaseState> tp = flash3_tp(set, s->t, p, z, kSplit);
    ASSERT_TRUE(tp) << tp.message();
    EXPECT_NEAR(tp->vf, s->vf, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(HydrocarbonsWithWater, BesideTheBubblePoint, testing::ValuesIn(Feeds()),
                         [](const testing::TestParamInfo<Feed>& info) { return info.param.name; });

} // namespace
} // namespace props
