#include "props/nrtl.h"
#include "props/phase_properties.h"
#include "props/pure_component.h"
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"
#include "props/units.h"

#include "mixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace props {
namespace {

// Each at a three-phase state.
std::vector<double> unit_water(const ComponentSet& set) {
    std::vector<double> x(set.size());
    x[*set.water()] = 1.0;
    return x;
}

const Mixture kThreePhaseMixtures[] = {
    {{"WATER", "BENZENE", "TOLUENE", "METHANE"}, {0.4, 0.3, 0.2, 0.1}, 80.0, 2.0},
    {{"WATER", "N-HEXANE", "N-HEPTANE", "NITROGEN"}, {0.5, 0.2, 0.2, 0.1}, 60.0, 1.5},
    {{"WATER", "PROPANE", "N-PENTANE", "CARBON-DIOXIDE"}, {0.3, 0.3, 0.3, 0.1}, 20.0, 4.0},
};

std::vector<LiquidSplit> splits(const ComponentSet& set) {
    return {{SecondLiquid::FreeWater, {}},
            {SecondLiquid::KeyComponents, {*set.water()}},
            {SecondLiquid::Density, {}}};
}

// k_tolerance: how closely a vapour in equilibrium is K x.
void expect_equilibrium(const ComponentSet& set, const ThreePhaseState& s,
                        std::span<const double> z, const LiquidSplit& split,
                        double k_tolerance = 1e-10) {
    const std::size_t n = set.size();
    const double lf1 = s.lf1();
    EXPECT_GE(s.vf, 0.0);
    EXPECT_GE(s.lf2, 0.0);
    EXPECT_GE(lf1, -1e-12);
    std::vector<double> lnk(n), g1(n), g2(n);
    ln_k_values(set, s.t, s.p, s.x1, lnk);
    ln_gamma(set, to_kelvin(s.t), s.x1, g1);
    ln_gamma(set, to_kelvin(s.t), s.x2, g2);
    double kx = 0.0;
    for (std::size_t i = 0; i < n; ++i) kx += std::exp(lnk[i]) * s.x1[i];
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(z[i], s.vf * s.y[i] + lf1 * s.x1[i] + s.lf2 * s.x2[i], 1e-11) << set[i].name;
        EXPECT_NEAR(s.y[i], std::exp(lnk[i]) * s.x1[i] / kx, 1e-10 * s.y[i] + 1e-300)
            << set[i].name;
        if (split.kind != SecondLiquid::FreeWater && lf1 > 0.0 && s.lf2 > 0.0) {
            EXPECT_NEAR(std::exp(g1[i]) * s.x1[i], std::exp(g2[i]) * s.x2[i], 1e-10) << set[i].name;
        }
    }
    if (s.vf > 0.0 && lf1 > 0.0) {
        EXPECT_NEAR(kx, 1.0, k_tolerance);
    }
    if (split.kind == SecondLiquid::FreeWater && s.lf2 > 0.0) {
        const std::size_t w = *set.water();
        EXPECT_EQ(s.x2[w], 1.0);
        if (lf1 > 0.0) {
            EXPECT_NEAR(std::exp(g1[w]) * s.x1[w], 1.0, 1e-10);
        }
        if (s.vf > 0.0) {
            EXPECT_NEAR(s.y[w] * s.p, std::exp(ln_vapour_pressure(set[w], to_kelvin(s.t)).value),
                        1e-10);
        }
    }
    EXPECT_EQ(s.hv, vapour_enthalpy(set, s.t, s.p, s.y).value);
    EXPECT_EQ(s.hl1, liquid_enthalpy(set, s.t, s.p, s.x1).value);
    EXPECT_EQ(s.hl2, liquid_enthalpy(set, s.t, s.p, s.x2).value);
}

TEST(ThreePhaseFlash, TpStatesSatisfyEquilibriumAndBalances) {
    for (const Mixture& m : kThreePhaseMixtures) {
        const ComponentSet set = set_of(m);
        for (const LiquidSplit& split : splits(set)) {
            const auto s = flash3_tp(set, m.t, m.p, m.z, split);
            ASSERT_TRUE(s) << s.message();
            EXPECT_GT(s->vf, 0.0) << m.names[1];
            EXPECT_GT(s->lf1(), 0.0) << m.names[1];
            EXPECT_GT(s->lf2, 0.0) << m.names[1];
            EXPECT_GT(s->x2[*set.water()], 0.99) << m.names[1];
            expect_equilibrium(set, *s, m.z, split);
        }
    }
}

TEST(ThreePhaseFlash, PhVfAndTvFlashesReturnTheTpState) {
    for (const Mixture& m : kThreePhaseMixtures) {
        const ComponentSet set = set_of(m);
        for (const LiquidSplit& split : splits(set)) {
            const ThreePhaseState tp = flash3_tp(set, m.t, m.p, m.z, split).value();
            const auto ph = flash3_ph(set, m.p, tp.enthalpy(), m.z, split, m.t + 50.0);
            ASSERT_TRUE(ph) << ph.message();
            EXPECT_NEAR(ph->t, m.t, 1e-7) << m.names[1];
            expect_equilibrium(set, *ph, m.z, split);
            const auto pv = flash3_pv(set, m.p, tp.vf, m.z, split);
            ASSERT_TRUE(pv) << pv.message();
            EXPECT_NEAR(pv->t, m.t, 1e-7) << m.names[1];
            expect_equilibrium(set, *pv, m.z, split);
            const auto tv = flash3_tv(set, m.t, tp.vf, m.z, split);
            ASSERT_TRUE(tv) << tv.message();
            EXPECT_NEAR(tv->p, m.p, 1e-8 * m.p) << m.names[1];
            expect_equilibrium(set, *tv, m.z, split);
            for (const double vf : {0.0, 1.0}) {
                const auto point = flash3_pv(set, m.p, vf, m.z, split);
                ASSERT_TRUE(point) << point.message();
                EXPECT_NEAR(point->vf, vf, 1e-8);
                expect_equilibrium(set, *point, m.z, split);
            }
        }
    }
}

// Water and n-hexane: the liquids' mutual solubilities at 25 C that the activity parameters were
// fitted to, and the heteroazeotrope at 1 atm, 61.6 C with 22 mol % water in the vapour (L.H.
// Horsley, "Azeotropic Data III", Adv. Chem. Ser. 116, 1973). A binary has its three phases at a
// single temperature.
TEST(ThreePhaseFlash, WaterAndHexaneSplitAsPublished) {
    const std::vector<std::string_view> names{"WATER", "N-HEXANE"};
    const ComponentSet set = ComponentSet::resolve(names).value();
    const std::vector<double> z{0.5, 0.5};
    const auto lle = flash3_tp(set, 25.0, 1.01325, z, {SecondLiquid::KeyComponents, {0}}).value();
    EXPECT_EQ(lle.vf, 0.0);
    EXPECT_NEAR(lle.x1[0], 4.9e-4, 1e-6);
    EXPECT_NEAR(lle.x2[1], 2.0e-6, 1e-8);
    for (const LiquidSplit& split : splits(set)) {
        const auto bubble = flash3_pv(set, 1.01325, 0.0, z, split).value();
        EXPECT_NEAR(bubble.t, 61.6, 0.5);
        EXPECT_NEAR(bubble.y[0], 0.22, 0.02);
        // Three phases coexist at that one temperature over a range of vapour fractions.
        for (const double vf : {0.2, 0.5}) {
            const auto s = flash3_pv(set, 1.01325, vf, z, split);
            ASSERT_TRUE(s) << s.message();
            EXPECT_NEAR(s->t, bubble.t, 1e-9);
            EXPECT_NEAR(s->vf, vf, 1e-12);
            expect_equilibrium(set, *s, z, split);
            const auto ph = flash3_ph(set, 1.01325, s->enthalpy(), z, split);
            ASSERT_TRUE(ph) << ph.message();
            EXPECT_NEAR(ph->vf, vf, 1e-8);
            EXPECT_NEAR(ph->enthalpy(), s->enthalpy(), 1e-12);
        }
    }
}

// Above every critical pressure (water 220.6, hexane 30.25, toluene 41.08 bar) hexane, water and
// toluene have no bubble or dew point on any second liquid's rule, as the two-phase routine says;
// at 20 bar, below all of them, both exist.
TEST(ThreePhaseFlash, NoBubbleOrDewPointAboveEveryCriticalPressure) {
    const std::vector<std::string_view> names{"N-HEXANE", "WATER", "TOLUENE"};
    const ComponentSet set = ComponentSet::resolve(names).value();
    const std::vector<double> z{0.4, 0.4, 0.2};
    for (const LiquidSplit& split : splits(set)) {
        for (const auto& [vf, what] : {std::pair{0.0, "no bubble point at 300 bar"},
                                       std::pair{1.0, "no dew point at 300 bar"}}) {
            const auto r = flash3_pv(set, 300.0, vf, z, split);
            ASSERT_FALSE(r) << vf;
            EXPECT_NE(r.message().find(what), std::string::npos) << r.message();
            EXPECT_NE(r.message().find("above the critical pressure of each of its components "
                                       "(N-HEXANE 30.25 bar, WATER 220.6 bar, TOLUENE 41.08 bar)"),
                      std::string::npos)
                << r.message();
        }
        for (const double vf : {0.0, 1.0}) {
            const auto r = flash3_pv(set, 20.0, vf, z, split);
            EXPECT_TRUE(r) << vf << ": " << r.message();
        }
    }
}

// A binary's three phases stand at one point: the temperature, for the pressure, where the vapour
// in equilibrium with the two coexisting liquids sums to one. The flashes by vapour fraction and
// by enthalpy, from its bubble point to just and well inside the range, and by vapour fraction or
// enthalpy at that temperature, place every state there to rounding: the vapour K x of each liquid
// sums to one within 1e-12 (rows that take an absent vapour's shortfall as 1 - sum K x then meet
// the bubble point itself), with a temperature and a pressure that do not move.
TEST(ThreePhaseFlash, ABinarysThreePhasesStandAtOnePointToRounding) {
    const Mixture mixtures[] = {{{"N-HEPTANE", "WATER"}, {0.5, 0.5}, 78.85, 1.0},
                                {{"WATER", "N-HEXANE"}, {0.5, 0.5}, 61.4, 1.01325}};
    for (const Mixture& m : mixtures) {
        const ComponentSet set = set_of(m);
        for (const LiquidSplit& split : splits(set)) {
            SCOPED_TRACE(std::string(m.names[0]) + ", split " +
                         std::to_string(static_cast<int>(split.kind)));
            const auto bubble = flash3_pv(set, m.p, 0.0, m.z, split);
            ASSERT_TRUE(bubble) << bubble.message();
            std::vector<ThreePhaseState> states{*bubble};
            for (const double dh : {0.0, 1e-9, 1e-6, 1e-3}) {
                const auto ph = flash3_ph(set, m.p, bubble->enthalpy() + dh, m.z, split);
                ASSERT_TRUE(ph) << ph.message();
                states.push_back(*ph);
            }
            const auto tv = flash3_tv(set, bubble->t, 0.5, m.z, split);
            ASSERT_TRUE(tv) << tv.message();
            const auto th = flash3_th(set, bubble->t, tv->enthalpy() - 1e-3, m.z, split);
            ASSERT_TRUE(th) << th.message();
            for (const auto* s : {&*tv, &*th}) {
                EXPECT_NEAR(s->p, m.p, 1e-12 * m.p);
                states.push_back(*s);
            }
            for (const ThreePhaseState& s : states) {
                EXPECT_NEAR(s.t, bubble->t, 1e-10);
                EXPECT_GT(s.lf1(), 0.0);
                EXPECT_GT(s.lf2, 0.0);
                expect_equilibrium(set, s, m.z, split, 1e-12);
                for (const auto* x : {&s.x1, &s.x2}) {
                    if (split.kind == SecondLiquid::FreeWater && x == &s.x2) continue;
                    std::vector<double> lnk(m.z.size());
                    ln_k_values(set, s.t, s.p, *x, lnk);
                    double kx = 0.0;
                    for (std::size_t i = 0; i < m.z.size(); ++i) kx += std::exp(lnk[i]) * (*x)[i];
                    EXPECT_NEAR(kx, 1.0, 1e-12);
                }
            }
        }
    }
}

// A 1e-9 trace of toluene beside heptane and water moves the point where their three phases
// coexist by some 1e-8 K, less than the T-P flash resolves there (beside it that flash's vapour
// sums to one only within 1e-8): the flashes by vapour fraction and by enthalpy place the feed
// at its bubble point as they place a binary, its vapour K x1 (and K x2) summing to one within
// 1e-12, where rows taking an absent vapour's shortfall as 1 - sum K x meet it. Each component's
// balance closes by hand to the rounding, the trace's too, on either rule: the trace parts among
// the phases by its K-values, and the point moves with where it stands (half vaporised, some
// 2e-9 K from the bubble point's).
TEST(ThreePhaseFlash, ATraceBesideTwoComponentsStandsAtTheirThreePhasePoint) {
    const Mixture binary{{"N-HEPTANE", "WATER"}, {0.5, 0.5}, 78.85, 1.0};
    const Mixture traced{{"N-HEPTANE", "WATER", "TOLUENE"}, {0.5, 0.5 - 1e-9, 1e-9}, 78.85, 1.0};
    const ComponentSet pair = set_of(binary), set = set_of(traced);
    const std::vector<double>& z = traced.z;
    const auto vapour_sum = [&](const ThreePhaseState& s, const std::vector<double>& x) {
        std::vector<double> lnk(z.size());
        ln_k_values(set, s.t, s.p, x, lnk);
        double sum = 0.0;
        for (std::size_t i = 0; i < z.size(); ++i) sum += std::exp(lnk[i]) * x[i];
        return sum;
    };
    for (const LiquidSplit& split : splits(set)) {
        SCOPED_TRACE("split " + std::to_string(static_cast<int>(split.kind)));
        const auto point = flash3_pv(pair, binary.p, 0.0, binary.z, split);
        const auto bubble = flash3_pv(set, traced.p, 0.0, z, split);
        ASSERT_TRUE(point) << point.message();
        ASSERT_TRUE(bubble) << bubble.message();
        EXPECT_NEAR(bubble->t, point->t, 1e-7);
        const auto ph = flash3_ph(set, traced.p, bubble->enthalpy(), z, split);
        const auto tv = flash3_tv(set, bubble->t, 0.0, z, split);
        const auto half = flash3_pv(set, traced.p, 0.5, z, split);
        for (const auto* r : {&ph, &tv, &half}) ASSERT_TRUE(*r) << r->message();
        EXPECT_NEAR(tv->p, traced.p, 1e-12);
        for (const ThreePhaseState* s : {&*bubble, &*ph, &*tv, &*half}) {
            EXPECT_NEAR(s->t, bubble->t, s->vf > 0.0 ? 1e-8 : 1e-10);
            EXPECT_GT(s->lf1(), 0.0);
            EXPECT_GT(s->lf2, 0.0);
            EXPECT_NEAR(vapour_sum(*s, s->x1), 1.0, 1e-12);
            if (split.kind != SecondLiquid::FreeWater) {
                EXPECT_NEAR(vapour_sum(*s, s->x2), 1.0, 1e-12);
            }
            for (std::size_t i = 0; i < z.size(); ++i) {
                const double held = s->vf * s->y[i] + s->lf1() * s->x1[i] + s->lf2 * s->x2[i];
                EXPECT_NEAR(held, z[i], 1e-15) << set[i].name;
                EXPECT_NEAR(held / z[i], 1.0, 1e-9) << set[i].name;
            }
        }
        EXPECT_EQ(bubble->vf, 0.0);
        EXPECT_EQ(half->vf, 0.5);
    }
}

// Beside free water, the flash by enthalpy of heptane/water with a 1e-9 trace of toluene carries
// the trace on continuously through the point where the organic liquid forms beside the vapour
// and the water (its vapour fraction there (1 - z_w) / (1 - y_w), y_w the water's vapour pressure
// over P): stepped by 1e-11 in the enthalpy across it, the phase fractions move by no more than
// their slopes of some 30 carry them, the trace's vapour fraction by no more than a rounding, and
// every component's balance closes. (The trace placed at the dry feed's share of the organic liquid
// stepped its vapour fraction by a third where that liquid formed, and moved the fractions by
// some 2e-9 there.)
TEST(ThreePhaseFlash, ATraceMovesOnContinuouslyWhereTheOrganicLiquidFormsBesideFreeWater) {
    const Mixture traced{{"N-HEPTANE", "WATER", "TOLUENE"}, {0.5 - 1e-9, 0.5, 1e-9}, 78.85, 1.0};
    const ComponentSet set = set_of(traced);
    const std::vector<double>& z = traced.z;
    const LiquidSplit split{SecondLiquid::FreeWater, {}};
    const auto bubble = flash3_pv(set, traced.p, 0.0, z, split);
    ASSERT_TRUE(bubble) << bubble.message();
    const double y_w = std::exp(ln_vapour_pressure(set[1], to_kelvin(bubble->t)).value) / traced.p;
    const auto edge = flash3_pv(set, traced.p, (1.0 - z[1]) / (1.0 - y_w), z, split);
    ASSERT_TRUE(edge) << edge.message();
    const double h_edge = edge->enthalpy();
    constexpr double kStep = 1e-11;
    std::optional<ThreePhaseState> last;
    bool three = false, two = false;
    for (int k = -30; k <= 30; ++k) {
        const double h = h_edge + k * kStep;
        SCOPED_TRACE("at " + std::to_string(k) + " steps from the edge");
        const auto s = flash3_ph(set, traced.p, h, z, split);
        ASSERT_TRUE(s) << s.message();
        three = three || s->lf1() > 0.0;
        two = two || s->lf1() == 0.0;
        EXPECT_NEAR(s->enthalpy(), h, 1e-9 * (1.0 + std::abs(h)));
        for (std::size_t i = 0; i < z.size(); ++i)
            EXPECT_NEAR(s->vf * s->y[i] + s->lf1() * s->x1[i] + s->lf2 * s->x2[i], z[i], 1e-15)
                << set[i].name;
        if (last) {
            EXPECT_LE(std::abs(s->vf - last->vf), 30 * kStep);
            EXPECT_LE(std::abs(s->lf1() - last->lf1()), 30 * kStep);
            EXPECT_LE(std::abs(s->y[2] - last->y[2]), 1e-12);
        }
        last = *s;
    }
    EXPECT_TRUE(three && two);
}

// A flash given the vapour fraction reports the state at that fraction, its liquids sharing what
// it leaves them: beside a vapour fraction of 1 heptane/water's search stops within its tolerance
// at a vapour of 1 - 1e-13 beside as much free water, and a caller that takes the fraction it gave
// beside the liquids reported found the organic liquid at -1e-13.
TEST(ThreePhaseFlash, AFlashGivenAVapourFractionLeavesItsLiquidsWhatItLeaves) {
    const Mixture mixtures[] = {
        {{"N-HEPTANE", "WATER"}, {0.5, 0.5}, 78.85, 1.0},
        {{"N-HEPTANE", "WATER", "TOLUENE"}, {0.5 - 1e-9, 0.5, 1e-9}, 78.85, 1.0},
        {{"N-HEPTANE", "WATER"}, {0.05, 0.95}, 78.85, 1.0},
    };
    for (const Mixture& m : mixtures) {
        const ComponentSet set = set_of(m);
        for (const LiquidSplit& split : splits(set))
            for (const double vf : {0.0, 0.25, 0.5, 0.75, 0.999, 1.0}) {
                SCOPED_TRACE(std::to_string(m.z[1]) + " water with " +
                             std::to_string(m.z.size() - 1) + " others, split " +
                             std::to_string(static_cast<int>(split.kind)) + ", vapour fraction " +
                             std::to_string(vf));
                const auto pv = flash3_pv(set, m.p, vf, m.z, split);
                ASSERT_TRUE(pv) << pv.message();
                const auto tv = flash3_tv(set, pv->t, vf, m.z, split);
                ASSERT_TRUE(tv) << tv.message();
                for (const ThreePhaseState* s : {&*pv, &*tv}) {
                    EXPECT_EQ(s->vf, vf);
                    EXPECT_GE(s->lf2, 0.0);
                    EXPECT_GE(1.0 - vf - s->lf2, 0.0);
                    for (std::size_t i = 0; i < m.z.size(); ++i)
                        EXPECT_NEAR(vf * s->y[i] + s->lf1() * s->x1[i] + s->lf2 * s->x2[i], m.z[i],
                                    1e-9);
                }
            }
    }
}

// Where a free-water flash's phases stand at (t, p).
enum class FreeWaterRegion { Liquids, ThreePhases, VapourAndWater, Vapour, Other };

FreeWaterRegion region_of(const ThreePhaseState& s) {
    const bool v = s.vf > 0.0, l1 = s.lf1() > 0.0, l2 = s.lf2 > 0.0;
    if (!v && l1 && l2) return FreeWaterRegion::Liquids;
    if (v && l1 && l2) return FreeWaterRegion::ThreePhases;
    if (v && !l1 && l2) return FreeWaterRegion::VapourAndWater;
    if (s.vf == 1.0) return FreeWaterRegion::Vapour;
    return FreeWaterRegion::Other;
}

// Feeds with more water than the vapour can carry at its dew point, swept in 0.1 K steps through
// their regions as the temperature rises: from two liquids beside free water (or, with methane,
// the three phases), through the three phases (which a binary has at one temperature only, which
// the steps pass over), to vapour beside free water and to vapour alone.
struct FreeWaterFeed {
    Mixture m;
    std::vector<FreeWaterRegion> regions;
};
const FreeWaterFeed kFreeWaterFeeds[] = {
    {{{"WATER", "N-HEPTANE"}, {0.5, 0.5}, 60.0, 1.01325},
     {FreeWaterRegion::Liquids, FreeWaterRegion::VapourAndWater, FreeWaterRegion::Vapour}},
    {{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 50.0, 1.0},
     {FreeWaterRegion::Liquids, FreeWaterRegion::ThreePhases, FreeWaterRegion::VapourAndWater,
      FreeWaterRegion::Vapour}},
    {{{"WATER", "BENZENE", "TOLUENE", "METHANE"}, {0.6, 0.2, 0.1, 0.1}, 60.0, 2.0},
     {FreeWaterRegion::ThreePhases, FreeWaterRegion::VapourAndWater, FreeWaterRegion::Vapour}},
};

// Beside free water without the organic liquid, the vapour holds the whole dry feed and water at
// its vapour pressure: y_w = Psat_w / P, vf = (1 - z_w) / (1 - y_w), y_i = z_i / vf.
void expect_vapour_beside_water(const ComponentSet& set, const ThreePhaseState& s,
                                const std::vector<double>& z) {
    const std::size_t w = *set.water();
    const double b = std::exp(ln_vapour_pressure(set[w], to_kelvin(s.t)).value) / s.p;
    const double vf = (1.0 - z[w]) / (1.0 - b);
    EXPECT_NEAR(s.vf, vf, 1e-12);
    EXPECT_NEAR(s.lf2, 1.0 - vf, 1e-12);
    for (std::size_t i = 0; i < z.size(); ++i)
        EXPECT_NEAR(s.y[i], i == w ? b : z[i] / vf, 1e-12) << set[i].name;
    // No organic liquid forms: its incipient fractions, y / K, sum to less than one.
    std::vector<double> lnk(z.size());
    ln_k_values(set, s.t, s.p, s.x1, lnk);
    double sum = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) sum += s.y[i] / std::exp(lnk[i]);
    EXPECT_NEAR(s.incipient_sum, sum, 1e-10);
    EXPECT_LE(sum, 1.0 + 1e-10);
    const double h = vf * vapour_enthalpy(set, s.t, s.p, s.y).value +
                     (1.0 - vf) * liquid_enthalpy(set, s.t, s.p, unit_water(set)).value;
    EXPECT_NEAR(s.enthalpy(), h, 1e-12 * std::abs(h));
}

TEST(ThreePhaseFlash, FreeWaterRegionsCloseTheirBalances) {
    for (const auto& [m, regions] : kFreeWaterFeeds) {
        const ComponentSet set = set_of(m);
        const LiquidSplit split{SecondLiquid::FreeWater, {}};
        std::vector<FreeWaterRegion> seen;
        for (int step = 0; step <= 800; ++step) {
            const double t = m.t + 0.1 * step;
            SCOPED_TRACE(std::string(m.names[1]) + " at " + std::to_string(t));
            const auto s = flash3_tp(set, t, m.p, m.z, split);
            ASSERT_TRUE(s) << s.message();
            expect_equilibrium(set, *s, m.z, split);
            const FreeWaterRegion region = region_of(*s);
            ASSERT_NE(region, FreeWaterRegion::Other) << s->vf << " " << s->lf2;
            if (seen.empty() || seen.back() != region) seen.push_back(region);
            if (region != FreeWaterRegion::VapourAndWater) continue;
            expect_vapour_beside_water(set, *s, m.z);
            // The enthalpy and the vapour fraction of the state lead back to it.
            const auto ph = flash3_ph(set, m.p, s->enthalpy(), m.z, split);
            ASSERT_TRUE(ph) << ph.message();
            EXPECT_NEAR(ph->t, t, 1e-7);
            const auto pv = flash3_pv(set, m.p, s->vf, m.z, split);
            ASSERT_TRUE(pv) << pv.message();
            EXPECT_NEAR(pv->t, t, 1e-7);
        }
        EXPECT_EQ(seen, regions) << m.names[1];
    }
}

// Heptane beside free water at 1 bar boils at one temperature, where the phase fractions range
// over the states the balance allows. Each state there, by vapour fraction or by enthalpy, stands
// at that temperature to rounding, its vapour K x1 of its organic liquid with water at its vapour
// pressure to rounding: a model's rows that read these states hold as tightly as a double allows.
TEST(ThreePhaseFlash, ABinaryBesideFreeWaterStandsAtItsThreePhaseTemperatureToRounding) {
    const Mixture m{{"N-HEPTANE", "WATER"}, {0.5, 0.5}, 0.0, 1.0};
    const ComponentSet set = set_of(m);
    const LiquidSplit split{SecondLiquid::FreeWater, {}};
    const std::size_t w = *set.water();
    std::optional<double> three_phase;
    for (const double vf : {0.1, 0.2, 0.3}) {
        const auto pv = flash3_pv(set, m.p, vf, m.z, split);
        ASSERT_TRUE(pv) << pv.message();
        const auto ph = flash3_ph(set, m.p, pv->enthalpy(), m.z, split);
        ASSERT_TRUE(ph) << ph.message();
        for (const ThreePhaseState& s : {*pv, *ph}) {
            SCOPED_TRACE("vapour fraction " + std::to_string(vf));
            ASSERT_GT(s.lf1(), 0.0);
            ASSERT_GT(s.lf2, 0.0);
            if (!three_phase) three_phase = s.t;
            EXPECT_NEAR(s.t, *three_phase, 1e-11);
            const VectorProperty k = exponential(ln_k_values(set, s.t, s.p, s.x1));
            for (std::size_t i = 0; i < set.size(); ++i) {
                EXPECT_NEAR(s.y[i], k.value[i] * s.x1[i], 1e-13 * s.y[i]) << set[i].name;
                EXPECT_NEAR(m.z[i], s.vf * s.y[i] + s.lf1() * s.x1[i] + s.lf2 * s.x2[i], 1e-15);
            }
            const double b = std::exp(ln_vapour_pressure(set[w], to_kelvin(s.t)).value) / s.p;
            EXPECT_NEAR(s.y[w], b, 1e-13 * b);
        }
        EXPECT_NEAR(pv->vf, vf, 1e-13);
        EXPECT_NEAR(ph->vf, vf, 1e-13);
    }
}

// Given the dry feed's share as its vapour fraction, a hydrocarbon beside water stands just inside
// its three phases' band: beside free water its organic liquid is the water the vapour carries
// (some 1e-9 of the feed at 30 bar), on the rigorous rule the band is some 1e-7 K wide. The flash
// by enthalpy finds that state back, not the band's edge a 1e-11 of enthalpy above it, where that
// liquid is gone and the vapour fraction is off by it, nor the band's edge 5e-7 K below it.
TEST(ThreePhaseFlash, TheDryFeedsShareIsFoundBackByItsEnthalpy) {
    for (const SecondLiquid rule : {SecondLiquid::FreeWater, SecondLiquid::Density})
        for (const char* hydrocarbon : {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-HEPTANE"})
            for (const double z_w : {0.5, 0.9})
                for (const double p : {1.0, 3.0, 10.0, 30.0}) {
                    SCOPED_TRACE(std::string(hydrocarbon) + "/water " + std::to_string(z_w) +
                                 " at " + std::to_string(p) + " bar, rule " +
                                 std::to_string(static_cast<int>(rule)));
                    const Mixture m{{hydrocarbon, "WATER"}, {1.0 - z_w, z_w}, 0.0, p};
                    const ComponentSet set = set_of(m);
                    const LiquidSplit split{rule, {}};
                    const auto pv = flash3_pv(set, p, 1.0 - z_w, m.z, split);
                    ASSERT_TRUE(pv) << pv.message();
                    const auto ph = flash3_ph(set, p, pv->enthalpy(), m.z, split);
                    ASSERT_TRUE(ph) << ph.message();
                    EXPECT_NEAR(ph->vf, 1.0 - z_w, 1e-13);
                    EXPECT_NEAR(ph->lf1(), pv->lf1(), 1e-13);
                    EXPECT_NEAR(ph->t, pv->t, 1e-9);
                }
}

// The temperature at which water's vapour pressure is z_w P, where free water forms from the
// vapour alone, by bisection.
double free_water_dew(const ComponentSet& set, double z_w, double p) {
    const std::size_t w = *set.water();
    double lo = 0.0, hi = 200.0;
    while (hi - lo > 1e-10) {
        const double mid = 0.5 * (lo + hi);
        (ln_vapour_pressure(set[w], to_kelvin(mid)).value < std::log(z_w * p) ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The organic liquid to form from the vapour z at (t, p), x = z / K(x) normalised by substitution
// from the dry feed, and its fractions' sum before normalising.
std::pair<std::vector<double>, double> organic_incipient(const ComponentSet& set, double t,
                                                         double p, const std::vector<double>& z) {
    const std::size_t w = *set.water();
    std::vector<double> x(z.size()), lnk(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) x[i] = i == w ? 0.0 : z[i] / (1.0 - z[w]);
    double sum = 0.0;
    for (int iter = 0; iter < 2000; ++iter) {
        ln_k_values(set, t, p, x, lnk);
        sum = 0.0;
        for (std::size_t i = 0; i < z.size(); ++i) sum += z[i] / std::exp(lnk[i]);
        for (std::size_t i = 0; i < z.size(); ++i) x[i] = z[i] / std::exp(lnk[i]) / sum;
    }
    return {x, sum};
}

// Above the dew point the vapour stands alone beside free water, its first liquid the organic one
// and its incipient sum the larger of that liquid's and the free water's, z_w P / Psat_w. Water
// with a trace of the organic dissolved forms a little above where pure water does (heptane/water
// some 7e-5 K): the free-water flash knows only pure water, and 3e-5 K above its dew point still
// holds the vapour alone, which the flash by vapour fraction finds there.
TEST(ThreePhaseFlash, TheVapourAloneBesideFreeWaterNamesTheOrganicLiquid) {
    const Mixture mixtures[] = {{{"N-HEPTANE", "WATER"}, {0.5, 0.5}, 0.0, 1.0},
                                {{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 0.0, 1.0}};
    const LiquidSplit split{SecondLiquid::FreeWater, {}};
    for (const Mixture& m : mixtures) {
        const ComponentSet set = set_of(m);
        const std::size_t w = *set.water();
        const double dew = free_water_dew(set, m.z[w], m.p);
        const auto pv = flash3_pv(set, m.p, 1.0, m.z, split);
        ASSERT_TRUE(pv) << pv.message();
        EXPECT_NEAR(pv->t, dew, 1e-7) << m.names[0];
        for (const double above : {3e-5, 0.5, 5.0}) {
            const double t = dew + above;
            SCOPED_TRACE(std::string(m.names[0]) + " at " + std::to_string(t));
            const auto s = flash3_tp(set, t, m.p, m.z, split);
            ASSERT_TRUE(s) << s.message();
            EXPECT_EQ(s->vf, 1.0);
            EXPECT_EQ(s->lf2, 0.0);
            const auto [x, sum] = organic_incipient(set, t, m.p, m.z);
            for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(s->x1[i], x[i], 1e-9);
            const double b = std::exp(ln_vapour_pressure(set[w], to_kelvin(t)).value) / m.p;
            EXPECT_NEAR(s->incipient_sum, std::max(sum, m.z[w] / b), 1e-10);
            EXPECT_LT(s->incipient_sum, 1.0);
        }
    }
}

// The least water fraction a at which water's activity a gamma_w(x(a)) in the organic liquid x(a)
// (the dry feed's fractions times 1 - a, beside water a) reaches one, found by hand: a stepped up
// by a tenth from 1e-15 until the activity passes one, then bisected.
double least_saturating_water(const ComponentSet& set, double t, const std::vector<double>& z) {
    const std::size_t w = *set.water();
    std::vector<double> x(z.size()), lng(z.size());
    const auto ln_activity = [&](double a) {
        for (std::size_t i = 0; i < z.size(); ++i)
            x[i] = i == w ? a : (1.0 - a) * z[i] / (1.0 - z[w]);
        ln_gamma(set, to_kelvin(t), x, lng);
        return std::log(a) + lng[w];
    };
    double lo = 1e-15, hi = lo;
    while (ln_activity(hi) < 0.0) {
        lo = hi;
        hi *= 1.1;
    }
    while (hi - lo > 1e-15 * hi) {
        const double mid = 0.5 * (lo + hi);
        (ln_activity(mid) < 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Heptane and toluene beside free water at 1 bar, cold: all liquid, the organic liquid the whole
// dry feed and the least water at which water's activity in it is that of free water. Water's
// activity there passes one near 1e-4, and below some -60 degC dips back below one between 0.39
// and 0.43 water, past water the liquid has already decanted. The split and its enthalpy by hand
// balance each 0.5 K from -110 to -20 degC, the flash by enthalpy finding each temperature back;
// the rigorous split of the same feed keeps an aqueous liquid of nearly pure water.
TEST(ThreePhaseFlash, AColdOrganicLiquidHoldsTheLeastWaterThatSaturatesIt) {
    const Mixture m{{"N-HEPTANE", "WATER", "TOLUENE"}, {0.466, 0.467, 0.067}, -110.0, 1.0};
    const ComponentSet set = set_of(m);
    const std::size_t w = *set.water();
    const LiquidSplit free_water{SecondLiquid::FreeWater, {}};
    for (int step = 0; step <= 180; ++step) {
        const double t = m.t + 0.5 * step;
        SCOPED_TRACE("at " + std::to_string(t));
        const double a = least_saturating_water(set, t, m.z);
        const double lf1 = (1.0 - m.z[w]) / (1.0 - a);
        std::vector<double> x1(m.z.size());
        for (std::size_t i = 0; i < x1.size(); ++i)
            x1[i] = i == w ? a : (1.0 - a) * m.z[i] / (1.0 - m.z[w]);
        const double h = lf1 * liquid_enthalpy(set, t, m.p, x1).value +
                         (1.0 - lf1) * liquid_enthalpy(set, t, m.p, unit_water(set)).value;
        const auto s = flash3_tp(set, t, m.p, m.z, free_water);
        ASSERT_TRUE(s) << s.message();
        EXPECT_EQ(s->vf, 0.0);
        EXPECT_NEAR(s->lf1(), lf1, 1e-12);
        for (std::size_t i = 0; i < x1.size(); ++i)
            EXPECT_NEAR(s->x1[i], x1[i], 1e-10 * x1[i]) << set[i].name;
        EXPECT_NEAR(s->enthalpy(), h, 1e-12 * std::abs(h));
        const auto ph = flash3_ph(set, m.p, h, m.z, free_water);
        ASSERT_TRUE(ph) << ph.message();
        EXPECT_NEAR(ph->t, t, 1e-7);
        const LiquidSplit denser{SecondLiquid::Density, {}};
        const auto rigorous = flash3_tp(set, t, m.p, m.z, denser);
        ASSERT_TRUE(rigorous) << rigorous.message();
        expect_equilibrium(set, *rigorous, m.z, denser);
        EXPECT_GT(rigorous->x2[w], 0.999);
        EXPECT_LT(rigorous->x1[w], 1e-3);
    }
}

// Hexane, water and toluene at 1 bar: as the vapour fraction rises the organic liquid vanishes
// before the aqueous one, which vanishes at the dew point. Every vapour fraction has its state,
// the ones beside a vanishing liquid included, each closing its balance.
TEST(ThreePhaseFlash, EveryVapourFractionOfASplittingFeedHasItsState) {
    const Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 70.0, 1.0};
    const ComponentSet set = set_of(m);
    const LiquidSplit split{SecondLiquid::Density, {}};
    double last_t = -300.0;
    for (int step = 0; step <= 200; ++step) {
        const double vf = step / 200.0;
        SCOPED_TRACE("vapour fraction " + std::to_string(vf));
        const auto s = flash3_pv(set, m.p, vf, m.z, split);
        ASSERT_TRUE(s) << s.message();
        EXPECT_NEAR(s->vf, vf, 1e-9);
        EXPECT_GT(s->t, last_t);
        last_t = s->t;
        expect_equilibrium(set, *s, m.z, split);
    }
}

// The unnormalised sum of the liquid x in equilibrium with the vapour y: sum y / K(x).
double incipient_sum(const ComponentSet& set, double t, double p, const std::vector<double>& y,
                     const std::vector<double>& x) {
    std::vector<double> lnk(y.size());
    ln_k_values(set, t, p, x, lnk);
    double sum = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) sum += y[i] / std::exp(lnk[i]);
    return sum;
}

// The liquid that successive substitution on x = y / K(x), normalised, reaches from a trial of
// the organic components alone (x_w 0), by hand.
std::vector<double> substituted_from_dry(const ComponentSet& set, double t, double p,
                                         const std::vector<double>& y, std::size_t w) {
    std::vector<double> x(y.size()), lnk(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) x[i] = i == w ? 0.0 : y[i] / (1.0 - y[w]);
    for (int iter = 0; iter < 5000; ++iter) {
        ln_k_values(set, t, p, x, lnk);
        double sum = 0.0;
        for (std::size_t i = 0; i < y.size(); ++i) sum += y[i] / std::exp(lnk[i]);
        for (std::size_t i = 0; i < y.size(); ++i) x[i] = y[i] / std::exp(lnk[i]) / sum;
    }
    return x;
}

// Heptane and water beside a little toluene, more than a trace (1e-7, and 1e-6: a difference
// step hands a feed of none that much): their three phases span a band of some 1e-6 K, through
// which the vapour grows and the organic liquid vanishes. On the rigorous rules every enthalpy from
// the bubble point to a vapour fraction of 0.95 has its state, in equilibrium, the temperature
// rising with it; and a state of a vapour beside the aqueous liquid alone is stable: the organic
// liquid, substituted by hand from the dry side, sums y / K to at most one.
TEST(ThreePhaseFlash, EveryEnthalpyThroughANearBinarysBandHasItsState) {
    for (const double toluene : {1e-7, 1e-6}) {
        const Mixture m{
            {"N-HEPTANE", "WATER", "TOLUENE"}, {0.5 - toluene, 0.5, toluene}, 78.85, 1.0};
        const ComponentSet set = set_of(m);
        const std::size_t w = *set.water();
        for (const LiquidSplit& split : splits(set)) {
            if (split.kind == SecondLiquid::FreeWater) continue;
            SCOPED_TRACE("toluene " + std::to_string(toluene) + ", split " +
                         std::to_string(static_cast<int>(split.kind)));
            const auto bubble = flash3_pv(set, m.p, 0.0, m.z, split);
            const auto vapour = flash3_pv(set, m.p, 0.95, m.z, split);
            ASSERT_TRUE(bubble) << bubble.message();
            ASSERT_TRUE(vapour) << vapour.message();
            constexpr int kSteps = 100;
            double last_t = bubble->t;
            for (int k = 0; k <= kSteps; ++k) {
                const double h =
                    bubble->enthalpy() + (vapour->enthalpy() - bubble->enthalpy()) * k / kSteps;
                const auto s = flash3_ph(set, m.p, h, m.z, split);
                ASSERT_TRUE(s) << "enthalpy " << h << ": " << s.message();
                EXPECT_NEAR(s->enthalpy(), h, 1e-9 * (1.0 + std::abs(h)));
                EXPECT_GE(s->t, last_t - 1e-10);
                last_t = s->t;
                expect_equilibrium(set, *s, m.z, split);
                if (s->lf1() > 0.0) continue;
                const std::vector<double> organic = substituted_from_dry(set, s->t, m.p, s->y, w);
                EXPECT_LE(incipient_sum(set, s->t, m.p, s->y, organic), 1.0 + 1e-12) << h;
            }
        }
    }
}

// Heptane/water at 1 bar has its three phases at one temperature, from the bubble point (the
// enthalpy hb) to where the organic liquid is gone (he, the lever rule of the feed between the
// vapour and the aqueous liquid there, by hand). Just below that temperature the T-P state is
// the two liquids, no vapour; and each enthalpy within a few 1e-10 of hb and of he is met to
// the rounding of the temperature's search, as a run that crosses them needs: where its state
// stood a rounding off them, the flash's answer stepped by 1.5e-7 K at hb (the T-P flash's
// vapour beside the aqueous liquid, below the temperature) and missed up to 1.1e-9 below he (its
// state at the edge, without the organic liquid's last 2e-8 of the feed).
TEST(ThreePhaseFlash, ABinarysEnthalpyIsMetBesideTheEndsOfItsThreePhases) {
    const Mixture m{{"N-HEPTANE", "WATER"}, {0.5, 0.5}, 78.85, 1.0};
    const ComponentSet set = set_of(m);
    for (const LiquidSplit& split : splits(set)) {
        if (split.kind == SecondLiquid::FreeWater) continue;
        SCOPED_TRACE("split " + std::to_string(static_cast<int>(split.kind)));
        const auto bubble = flash3_pv(set, m.p, 0.0, m.z, split);
        ASSERT_TRUE(bubble) << bubble.message();
        const auto below = flash3_tp(set, bubble->t - 1e-8, m.p, m.z, split);
        ASSERT_TRUE(below) << below.message();
        EXPECT_EQ(below->vf, 0.0);
        const bool second = bubble->x2[1] > bubble->x1[1]; // the aqueous liquid
        const std::vector<double>& x = second ? bubble->x2 : bubble->x1;
        const double hx = second ? bubble->hl2 : bubble->hl1;
        const double vf = (m.z[0] - x[0]) / (bubble->y[0] - x[0]);
        for (const double edge : {bubble->enthalpy(), vf * bubble->hv + (1.0 - vf) * hx})
            for (int k = -5; k <= 5; ++k) {
                const double h = edge + 1e-10 * k;
                const auto s = flash3_ph(set, m.p, h, m.z, split);
                ASSERT_TRUE(s) << "enthalpy " << h << ": " << s.message();
                EXPECT_NEAR(s->enthalpy(), h, 1e-12) << h;
                expect_equilibrium(set, *s, m.z, split);
            }
    }
}

// A water-rich feed of a hydrocarbon given a vapour fraction beside its free water, and heated
// to its vapour alone: the vapour holds the whole dry feed, and the free-water flash reports the
// absent organic liquid rich in the organic components, short of forming (its y / K summing
// below one), never the water-rich liquid, which is the free water. Where a liquid rich in the
// hydrocarbon stands in equilibrium with the vapour (toluene and n-hexane at a vapour fraction of
// 0.5) the organic liquid is that one, x = y / K(x) normalised; where the vapour is too lean in it
// for any to (benzene and n-pentane, whose substitution from the dry side runs to the water-rich
// liquid, with y / K summing above one: it would form), it is the one holding the water the vapour
// puts in it, x_w = y_w / K_w(x), its hydrocarbon the rest.
TEST(ThreePhaseFlash, AnAbsentOrganicLiquidIsNeverTheWaterRichOne) {
    const struct {
        std::string_view hydrocarbon;
        double p;
        bool rooted; // a liquid rich in the hydrocarbon stands in equilibrium with the vapour
    } cases[] = {{"BENZENE", 1.0, false},   {"BENZENE", 3.0, false}, {"N-PENTANE", 1.0, false},
                 {"N-PENTANE", 3.0, false}, {"TOLUENE", 1.0, true},  {"N-HEXANE", 3.0, true}};
    const LiquidSplit split{SecondLiquid::FreeWater, {}};
    for (const auto& c : cases) {
        const Mixture m{{c.hydrocarbon, "WATER"}, {0.1, 0.9}, 0.0, c.p};
        const ComponentSet set = set_of(m);
        const std::size_t w = *set.water();
        const auto pv = flash3_pv(set, m.p, 0.5, m.z, split);
        ASSERT_TRUE(pv) << pv.message();
        const auto dew = flash3_pv(set, m.p, 1.0, m.z, split);
        ASSERT_TRUE(dew) << dew.message();
        const auto above = flash3_tp(set, dew->t + 1.0, m.p, m.z, split);
        ASSERT_TRUE(above) << above.message();
        for (const bool beside : {true, false}) {
            const ThreePhaseState& s = beside ? *pv : *above;
            SCOPED_TRACE(std::string(c.hydrocarbon) + " at " + std::to_string(s.p) + " bar and " +
                         std::to_string(s.t) + " C");
            EXPECT_EQ(s.lf1(), 0.0);
            EXPECT_LT(s.x1[w], 0.5);
            const double sum = incipient_sum(set, s.t, s.p, s.y, s.x1);
            EXPECT_LT(sum, 1.0);
            std::vector<double> lnk(s.y.size());
            ln_k_values(set, s.t, s.p, s.x1, lnk);
            const bool rooted = substituted_from_dry(set, s.t, s.p, s.y, w)[w] < 0.5;
            if (beside) {
                EXPECT_EQ(rooted, c.rooted);
            }
            for (std::size_t i = 0; i < s.y.size(); ++i) {
                const double held = s.y[i] / std::exp(lnk[i]);
                if (rooted) {
                    EXPECT_NEAR(s.x1[i], held / sum, 1e-9) << set[i].name;
                } else if (i == w) {
                    EXPECT_NEAR(s.x1[i], held, 1e-9) << set[i].name;
                }
            }
            if (beside) {
                EXPECT_NEAR(s.incipient_sum, sum, 1e-9);
            } else {
                const double b = std::exp(ln_vapour_pressure(set[w], to_kelvin(s.t)).value) / s.p;
                EXPECT_NEAR(s.incipient_sum, std::max(sum, m.z[w] / b), 1e-9);
            }
        }
    }
}

// Heptane and water at 1 bar, rigorously split, heated through two liquids, vapour beside the
// water, and vapour alone in 0.05 K steps: the organic liquid is always the first and the water
// the second, an absent liquid reported at its own incipient composition, short of forming
// (y / K summing to at most one) and the incipient sum that of the liquid nearest forming. At
// the dew point the water forms: the vapour holds half water, at water's vapour pressure of 0.5
// bar, which the steam tables put at 81.3 C.
TEST(ThreePhaseFlash, HeptaneAndWaterNameTheirLiquidsInEveryRegion) {
    const Mixture m{{"N-HEPTANE", "WATER"}, {0.5, 0.5}, 70.0, 1.0};
    const ComponentSet set = set_of(m);
    const LiquidSplit split{SecondLiquid::Density, {}};
    std::vector<std::string> seen;
    for (int step = 0; step <= 400; ++step) {
        const double t = m.t + 0.05 * step;
        SCOPED_TRACE("at " + std::to_string(t));
        const auto s = flash3_tp(set, t, m.p, m.z, split);
        ASSERT_TRUE(s) << s.message();
        expect_equilibrium(set, *s, m.z, split);
        EXPECT_GT(s->x1[0], 0.99);
        EXPECT_GT(s->x2[1], 0.99);
        const std::string region = s->vf <= 0.0  ? "liquids"
                                   : s->vf < 1.0 ? "vapour and water"
                                                 : "vapour";
        if (seen.empty() || seen.back() != region) seen.push_back(region);
        if (s->vf <= 0.0) continue;
        const double organic = incipient_sum(set, t, m.p, s->y, s->x1);
        EXPECT_LT(organic, 1.0);
        EXPECT_NEAR(s->lf1(), 0.0, 1e-12);
        if (s->vf < 1.0) continue;
        const double water = incipient_sum(set, t, m.p, s->y, s->x2);
        EXPECT_LT(water, 1.0 + 1e-9);
        EXPECT_NEAR(s->incipient_sum, std::max(organic, water), 1e-10);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"liquids", "vapour and water", "vapour"}));
    const auto dew = flash3_pv(set, m.p, 1.0, m.z, split);
    ASSERT_TRUE(dew) << dew.message();
    EXPECT_NEAR(dew->t, 81.3, 0.1);
    EXPECT_NEAR(incipient_sum(set, dew->t, m.p, dew->y, dew->x2), 1.0, 1e-8);
}

// Hexane, water and toluene at 1 bar, split by density, and the routine's dew point of them.
struct SplittingFeedAtItsDewPoint {
    const Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 70.0, 1.0};
    const ComponentSet set = set_of(m);
    const LiquidSplit split{SecondLiquid::Density, {}};
    const Result<ThreePhaseState> dew = flash3_pv(set, m.p, 1.0, m.z, split);
};

// Within a microkelvin of a dew point the fractions step between the simplex's edge and a point
// just inside it: every temperature there has its state, closing its balance, its vapour in
// equilibrium with the first liquid as closely as the step moves them.
TEST(ThreePhaseFlash, EveryTemperatureBesideADewPointHasItsState) {
    const SplittingFeedAtItsDewPoint f;
    const auto& [m, set, split, dew] = f;
    ASSERT_TRUE(dew) << dew.message();
    std::vector<double> lnk(m.z.size());
    for (int step = -1000; step <= 1000; ++step) {
        const double t = dew->t + 1e-9 * step;
        SCOPED_TRACE("at " + std::to_string(step) + " nK from the dew point");
        const auto s = flash3_tp(set, t, m.p, m.z, split);
        ASSERT_TRUE(s) << s.message();
        EXPECT_NEAR(s->vf, 1.0, 1e-6);
        ln_k_values(set, t, m.p, s->x1, lnk);
        double kx = 0.0;
        for (std::size_t i = 0; i < m.z.size(); ++i) kx += std::exp(lnk[i]) * s->x1[i];
        for (std::size_t i = 0; i < m.z.size(); ++i) {
            EXPECT_NEAR(m.z[i], s->vf * s->y[i] + s->lf1() * s->x1[i] + s->lf2 * s->x2[i], 1e-11);
            EXPECT_NEAR(s->y[i], std::exp(lnk[i]) * s->x1[i] / kx, 1e-8);
        }
    }
}

// The P-H flash at enthalpies within 1e-3 to 1e-13 GJ/kmol of the same dew point's, from guesses
// below, at and above it (as a sensor's flash is called while its stream moves): each finds the
// state, its phases' enthalpies summing to the one given and its balance closed, the temperature
// rising with the enthalpy.
TEST(ThreePhaseFlash, EveryEnthalpyBesideADewPointHasItsState) {
    const SplittingFeedAtItsDewPoint f;
    const auto& [m, set, split, dew] = f;
    ASSERT_TRUE(dew) << dew.message();
    for (double guess : {20.0, dew->t, 150.0}) {
        double last_t = -300.0;
        for (double dh : {-1e-3, -1e-6, -1e-9, -1e-13, 0.0, 1e-13, 1e-9, 1e-6, 1e-3}) {
            SCOPED_TRACE("from " + std::to_string(guess) + " at " + std::to_string(dh));
            const double h = dew->enthalpy() + dh;
            const auto s = flash3_ph(set, m.p, h, m.z, split, guess);
            ASSERT_TRUE(s) << s.message();
            EXPECT_NEAR(s->vf * s->hv + s->lf1() * s->hl1 + s->lf2 * s->hl2, h, 1e-12);
            EXPECT_GE(s->t, last_t);
            last_t = s->t;
            expect_equilibrium(set, *s, m.z, split, 1e-8);
        }
    }
}

TEST(ThreePhaseFlash, TheSecondLiquidIsTheKeyRichOrTheDenserOne) {
    const Mixture& m = kThreePhaseMixtures[1];
    const ComponentSet set = set_of(m);
    const auto by_density = flash3_tp(set, m.t, m.p, m.z, {SecondLiquid::Density, {}}).value();
    const auto by_hexane =
        flash3_tp(set, m.t, m.p, m.z, {SecondLiquid::KeyComponents, {1}}).value();
    EXPECT_GT(by_density.x2[0], 0.99);
    EXPECT_GT(by_hexane.x2[1], 0.3);
    EXPECT_EQ(by_hexane.x1, by_density.x2);
    EXPECT_NEAR(by_hexane.lf2, by_density.lf1(), 1e-15);
}

// The package knows titanium tetrachloride by its formula weight only, so the two-phase flash
// that the rigorous flash starts its liquids from refuses it beside benzene: the rigorous flash
// refuses in the same words, by key components and by density, given T or a vapour fraction.
TEST(ThreePhaseFlash, ARefusalOfTheTwoPhaseFlashBeneathIsGivenInItsWords) {
    const Mixture m{{"BENZENE", "TICL4"}, {0.5, 0.5}, 80.0, 1.0};
    const ComponentSet set = set_of(m);
    const auto two = flash_tp(set, m.t, m.p, m.z);
    ASSERT_FALSE(two);
    // What the two-phase flash says, without where it says it: the search by vapour fraction
    // meets it at a temperature of its own.
    const std::string refusal = two.message().substr(0, two.message().find(" at "));
    for (const LiquidSplit& split :
         {LiquidSplit{SecondLiquid::KeyComponents, {0}}, LiquidSplit{SecondLiquid::Density, {}}}) {
        const auto three = flash3_tp(set, m.t, m.p, m.z, split);
        EXPECT_FALSE(three);
        EXPECT_EQ(three.message(), two.message());
        const auto by_fraction = flash3_pv(set, m.p, 0.5, m.z, split, m.t);
        EXPECT_FALSE(by_fraction);
        EXPECT_EQ(by_fraction.message().rfind(refusal, 0), 0) << by_fraction.message();
    }
}

// Titanium tetrachloride is known by its formula weight only: every flash refuses a list that
// holds it, naming it and what it lacks, rather than report a state computed from no data (the
// T-P flashes with a second liquid reported one of compositions that were not numbers).
TEST(ThreePhaseFlash, AComponentWithoutDataIsRefusedByName) {
    const Mixture m{{"TOLUENE", "WATER", "TICL4"}, {0.4, 0.4, 0.2}, 80.0, 1.0};
    const ComponentSet set = set_of(m);
    const double h = -0.2; // GJ/kmol
    struct Case {
        const char* flash;
        std::function<std::string(const LiquidSplit&)> refusal;
    };
    const auto why = [](const auto& r) { return r ? std::string("ok") : r.message(); };
    const Case cases[] = {
        {"T-P", [&](const LiquidSplit& s) { return why(flash3_tp(set, m.t, m.p, m.z, s)); }},
        {"P-H", [&](const LiquidSplit& s) { return why(flash3_ph(set, m.p, h, m.z, s)); }},
        {"P-VF", [&](const LiquidSplit& s) { return why(flash3_pv(set, m.p, 0.5, m.z, s)); }},
        {"T-VF", [&](const LiquidSplit& s) { return why(flash3_tv(set, m.t, 0.5, m.z, s)); }},
        {"T-H", [&](const LiquidSplit& s) { return why(flash3_th(set, m.t, h, m.z, s)); }},
        {"two-phase T-P", [&](const LiquidSplit&) { return why(flash_tp(set, m.t, m.p, m.z)); }},
        {"two-phase P-H", [&](const LiquidSplit&) { return why(flash_ph(set, m.p, h, m.z)); }},
        {"two-phase P-VF", [&](const LiquidSplit&) { return why(flash_pv(set, m.p, 0.5, m.z)); }},
        {"two-phase T-VF", [&](const LiquidSplit&) { return why(flash_tv(set, m.t, 0.5, m.z)); }},
        {"two-phase T-H", [&](const LiquidSplit&) { return why(flash_th(set, m.t, h, m.z)); }},
    };
    for (const Case& c : cases) {
        for (const LiquidSplit& split : splits(set)) {
            const std::string refusal = c.refusal(split);
            EXPECT_NE(refusal.find("TICL4 has no vapour pressure"), std::string::npos)
                << c.flash << " by split " << static_cast<int>(split.kind) << ": " << refusal;
        }
    }
}

// A guess is only a hint: one that is not a number is passed over, and the flashes by vapour
// fraction and by enthalpy start from their own estimate, reaching the state they reach without
// a guess.
TEST(ThreePhaseFlash, AGuessThatIsNotANumberIsPassedOver) {
    const Mixture m{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, 95.0, 1.0};
    const ComponentSet set = set_of(m);
    const LiquidSplit split{SecondLiquid::Density, {}};
    const double h = flash_tp(set, m.t, m.p, m.z).value().enthalpy();
    using Guessed = std::function<Result<TwoPhaseState>(std::optional<double>)>;
    using Guessed3 = std::function<Result<ThreePhaseState>(std::optional<double>)>;
    const std::pair<const char*, Guessed> two[] = {
        {"P-VF", [&](std::optional<double> g) { return flash_pv(set, m.p, 0.5, m.z, g); }},
        {"P-H", [&](std::optional<double> g) { return flash_ph(set, m.p, h, m.z, g); }},
    };
    const std::pair<const char*, Guessed3> three[] = {
        {"three-phase P-VF",
         [&](std::optional<double> g) { return flash3_pv(set, m.p, 0.5, m.z, split, g); }},
        {"three-phase P-H",
         [&](std::optional<double> g) { return flash3_ph(set, m.p, h, m.z, split, g); }},
    };
    const double guesses[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    const auto same_state = [&](const char* flash, const auto& flash_of) {
        const auto without = flash_of(std::nullopt);
        ASSERT_TRUE(without) << flash << ": " << without.message();
        for (const double guess : guesses) {
            const auto with = flash_of(guess);
            ASSERT_TRUE(with) << flash << " from " << guess << ": " << with.message();
            EXPECT_NEAR(with->t, without->t, 1e-9) << flash << " from " << guess;
            EXPECT_NEAR(with->vf, without->vf, 1e-9) << flash << " from " << guess;
        }
    };
    for (const auto& [flash, flash_of] : two) same_state(flash, flash_of);
    for (const auto& [flash, flash_of] : three) same_state(flash, flash_of);
}

TEST(ThreePhaseFlash, BadInputFailsWithAMessage) {
    const std::vector<std::string_view> names{"BENZENE", "TOLUENE"};
    const ComponentSet set = ComponentSet::resolve(names).value();
    const std::vector<double> z{0.5, 0.5};
    const auto no_water = flash3_tp(set, 25.0, 1.0, z, {SecondLiquid::FreeWater, {}});
    EXPECT_FALSE(no_water);
    EXPECT_NE(no_water.message().find("WATER"), std::string::npos);
    EXPECT_FALSE(flash3_tp(set, 25.0, 1.0, z, {SecondLiquid::KeyComponents, {7}}));
    EXPECT_FALSE(flash3_pv(set, 1.0, -0.1, z, {SecondLiquid::Density, {}}));
}

// A feed of one component present, a second listed at 0, boils at one temperature: there the phase
// the T-P flash finds turns with the rounding of T, a vapour 1.4e-13 K either side of the jump the
// search closes in on and a liquid 1e-11 K below it (propane at 3 bar). Each flash by vapour
// fraction or by enthalpy reaches the boiling point, whatever the temperature it starts from.
TEST(ThreePhaseFlash, OneComponentPresentBoilsAtItsTemperatureFromEveryGuess) {
    struct Feed {
        std::vector<std::string_view> names;
        double p;
    };
    for (const Feed& f : {Feed{{"PROPANE", "WATER"}, 3.0}, Feed{{"N-HEXANE", "WATER"}, 10.0},
                          Feed{{"WATER", "N-HEXANE"}, 1.0}}) {
        const ComponentSet set = ComponentSet::resolve(f.names).value();
        const std::vector<double> z{1.0, 0.0};
        const double tb = flash_pv(set, f.p, 0.0, z).value().t;
        for (const LiquidSplit& split : splits(set))
            for (const std::optional<double> guess :
                 {std::optional<double>{}, std::optional<double>{25.0},
                  std::optional<double>{tb + 1e-4}, std::optional<double>{tb - 1e-4}})
                for (const double vf : {0.0, 0.5, 1.0}) {
                    SCOPED_TRACE(std::string(f.names[0]) + " at " + std::to_string(f.p) +
                                 " bar, a vapour fraction of " + std::to_string(vf) +
                                 (guess ? ", from " + std::to_string(*guess) : ""));
                    const auto s = flash3_pv(set, f.p, vf, z, split, guess);
                    ASSERT_TRUE(s) << s.message();
                    EXPECT_NEAR(s->t, tb, 1e-9);
                    EXPECT_NEAR(s->vf, vf, 1e-12);
                    const auto ph = flash3_ph(set, f.p, s->enthalpy(), z, split, guess);
                    ASSERT_TRUE(ph) << ph.message();
                    EXPECT_NEAR(ph->t, tb, 1e-9);
                    EXPECT_NEAR(ph->vf, vf, 1e-8);
                }
    }
}

} // namespace
} // namespace props

namespace props {
// A feed of one component (alone, or beside another at zero) boils at one temperature, where its
// vapour and its liquid, of the same composition, stand in any proportion: given a vapour
// fraction, or the enthalpy of one, the flash places it there as the two-phase flash does (its
// reference), the liquid the rule's own (pure water the free water), not refused for want of a
// difference between the phases' compositions to settle the fractions by.
TEST(ThreePhaseFlash, AFeedOfOneComponentBoilsAtOneTemperatureInAnyProportion) {
    struct Feed {
        std::vector<std::string_view> names;
        std::vector<double> z;
        SecondLiquid rule;
        bool freeWater; // its liquid is the free water
    };
    const Feed feeds[] = {
        {{"WATER"}, {1.0}, SecondLiquid::FreeWater, true},
        {{"WATER", "METHANOL"}, {1.0, 0.0}, SecondLiquid::FreeWater, true},
        {{"BENZENE", "WATER"}, {1.0, 0.0}, SecondLiquid::FreeWater, false},
        {{"WATER"}, {1.0}, SecondLiquid::Density, false},
        {{"WATER", "METHANOL"}, {1.0, 0.0}, SecondLiquid::Density, false},
        {{"BENZENE"}, {1.0}, SecondLiquid::Density, false},
        {{"BENZENE", "TOLUENE"}, {1.0, 0.0}, SecondLiquid::Density, false},
    };
    for (const Feed& f : feeds)
        for (const double p : {1.0, 3.0})
            for (const double vf : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                SCOPED_TRACE(std::string(f.names[0]) +
                             (f.names.size() > 1 ? " beside " + std::string(f.names[1]) : "") +
                             " at " + std::to_string(p) + " bar, vapour fraction " +
                             std::to_string(vf) + ", rule " +
                             std::to_string(static_cast<int>(f.rule)));
                const Mixture m{f.names, f.z, 0.0, p};
                const ComponentSet set = set_of(m);
                const LiquidSplit split{f.rule, {}};
                const auto two = flash_pv(set, p, vf, m.z);
                ASSERT_TRUE(two) << two.message();
                const auto pv = flash3_pv(set, p, vf, m.z, split);
                ASSERT_TRUE(pv) << pv.message();
                EXPECT_NEAR(pv->t, two->t, 1e-7);
                EXPECT_NEAR(pv->vf, vf, 1e-12);
                EXPECT_NEAR(f.freeWater ? pv->lf2 : pv->lf1(), 1.0 - vf, 1e-12);
                const auto ph = flash3_ph(set, p, two->enthalpy(), m.z, split);
                ASSERT_TRUE(ph) << ph.message();
                EXPECT_NEAR(ph->t, two->t, 1e-7);
                EXPECT_NEAR(ph->vf, vf, 1e-9);
                EXPECT_NEAR(f.freeWater ? ph->lf2 : ph->lf1(), 1.0 - vf, 1e-9);
            }
}

} // namespace props
