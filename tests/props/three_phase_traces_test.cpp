// The three-phase flash beside traces: every component's balance closes by hand, a trace's to its
// own digits as the others', whichever way the state is found (a feed that boils at one
// temperature, where the search stops on a jump; a binary's three-phase point; free water of
// nearly the whole feed beside a liquid of a trace); and where the feed holds one liquid, the
// traces part between the vapour and it as the two-phase flash parts them.
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"

#include "mixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace props {
namespace {

enum class By { kTemperature, kVapourFraction, kEnthalpy };

struct TraceCase {
    Mixture m;
    SecondLiquid rule;
    By by;
    double value;
    bool oneLiquid; // the state holds one liquid: the two-phase flash's split is its own
};

const TraceCase kTraceCases[] = {
    // One component beside traces at its boiling point: the state stands on the search's jump.
    {{{"N-HEXANE", "WATER", "TOLUENE"}, {1.0, 1e-15, 1e-15}, 0.0, 1.0},
     SecondLiquid::Density,
     By::kVapourFraction,
     0.5,
     true},
    {{{"N-HEXANE", "WATER", "TOLUENE"}, {1.0, 1e-15, 1e-15}, 0.0, 1.0},
     SecondLiquid::FreeWater,
     By::kVapourFraction,
     0.5,
     true},
    {{{"N-HEXANE", "WATER", "TOLUENE"}, {1.0, 1e-15, 1e-15}, 0.0, 1.0},
     SecondLiquid::KeyComponents,
     By::kVapourFraction,
     0.5,
     true},
    {{{"WATER", "N-HEXANE", "TOLUENE"}, {1.0, 1e-9, 1e-9}, 0.0, 1.0},
     SecondLiquid::Density,
     By::kVapourFraction,
     0.5,
     true},
    // Free water beside a trace that boils off its own liquid, the vapour fraction given 0.
    {{{"METHANE", "WATER"}, {1e-30, 1.0}, 0.0, 0.3},
     SecondLiquid::FreeWater,
     By::kVapourFraction,
     0.0,
     false},
    // A trace of water beside benzene half vaporised: it forms no free water.
    {{{"BENZENE", "WATER"}, {1.0, 1e-30}, 0.0, 1.0},
     SecondLiquid::FreeWater,
     By::kVapourFraction,
     0.5,
     true},
    // A liquid of a trace of its own beside free water of nearly the whole feed.
    {{{"WATER", "NITROGEN"}, {1.0, 1e-30}, -205.0, 0.3},
     SecondLiquid::FreeWater,
     By::kTemperature,
     -205.0,
     false},
    {{{"NITROGEN", "WATER"}, {1e-12, 1.0}, -196.01, 1.0},
     SecondLiquid::FreeWater,
     By::kTemperature,
     -196.01,
     false},
    // Free water given an enthalpy between the liquid's and the vapour's, beside a trace.
    {{{"NITROGEN", "WATER"}, {1e-15, 1.0}, 0.0, 0.3},
     SecondLiquid::FreeWater,
     By::kEnthalpy,
     -0.294702,
     false},
    // A trace beside a binary at its three-phase point.
    {{{"N-HEPTANE", "WATER", "TOLUENE"}, {0.5, 0.5, 1e-9}, 0.0, 1.0},
     SecondLiquid::Density,
     By::kVapourFraction,
     0.5,
     false},
};

std::vector<double> normalised(std::vector<double> z) {
    double sum = 0.0;
    for (double v : z) sum += v;
    for (double& v : z) v /= sum;
    return z;
}

TEST(ThreePhaseTraces, EveryComponentsBalanceClosesATracesToo) {
    for (const TraceCase& c : kTraceCases) {
        const ComponentSet set = set_of(c.m);
        const std::vector<double> z = normalised(c.m.z);
        SCOPED_TRACE(std::string(c.m.names[0]) + " beside " + std::string(c.m.names[1]) + " " +
                     std::to_string(c.m.z[1]) + ", rule " +
                     std::to_string(static_cast<int>(c.rule)) + ", " +
                     (c.by == By::kTemperature ? "T "
                      : c.by == By::kEnthalpy  ? "H "
                                               : "VF ") +
                     std::to_string(c.value));
        const LiquidSplit split{c.rule, c.rule == SecondLiquid::KeyComponents
                                            ? std::vector<std::size_t>{*set.water()}
                                            : std::vector<std::size_t>{}};
        const Result<ThreePhaseState> s =
            c.by == By::kTemperature ? flash3_tp(set, c.value, c.m.p, z, split)
            : c.by == By::kEnthalpy  ? flash3_ph(set, c.m.p, c.value, z, split)
                                     : flash3_pv(set, c.m.p, c.value, z, split);
        ASSERT_TRUE(s) << s.message();
        for (std::size_t i = 0; i < z.size(); ++i) {
            const double held = s->vf * s->y[i] + s->lf1() * s->x1[i] + s->lf2 * s->x2[i];
            EXPECT_NEAR(held / z[i], 1.0, 1e-12) << set[i].name;
        }
        if (!c.oneLiquid) continue;
        EXPECT_EQ(s->lf2, 0.0);
        const Result<TwoPhaseState> two = flash_pv(set, c.m.p, c.value, z);
        ASSERT_TRUE(two) << two.message();
        for (std::size_t i = 0; i < z.size(); ++i)
            EXPECT_NEAR(s->vf * s->y[i] / z[i], two->vf * two->y[i] / z[i], 1e-6) << set[i].name;
    }
}

// Methane beside a trace of water at 1 bar: its dew point is where the water-rich liquid forms,
// which the two-phase P-VF flash finds at each trace as the free-water flash does (its liquid pure
// water, a hand-worked reference apart from the two-phase search): at 1e-6 to 3e-6 the search
// once started its liquids from the feed alone, which turn methane-rich short of that point.
TEST(ThreePhaseTraces, TheDewPointBesideATraceOfWaterIsFound) {
    for (const double w : {1e-7, 1e-6, 2e-6, 3e-6, 1e-5}) {
        SCOPED_TRACE("water " + std::to_string(w));
        const Mixture m{{"METHANE", "WATER", "BENZENE"}, {1.0 - w, w, 0.0}, 0.0, 1.0};
        const ComponentSet set = set_of(m);
        const Result<TwoPhaseState> dew = flash_pv(set, m.p, 1.0, m.z);
        ASSERT_TRUE(dew) << dew.message();
        const Result<ThreePhaseState> free =
            flash3_pv(set, m.p, 1.0, m.z, LiquidSplit{SecondLiquid::FreeWater, {}});
        ASSERT_TRUE(free) << free.message();
        EXPECT_NEAR(dew->t, free->t, 1e-3);
        EXPECT_GT(dew->x[1], 0.99);
        for (std::size_t i = 0; i < m.z.size(); ++i) EXPECT_NEAR(dew->y[i], m.z[i], 1e-12 * m.z[i]);
    }
}

} // namespace
} // namespace props
