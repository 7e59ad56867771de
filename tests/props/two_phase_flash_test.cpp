#include "props/phase_properties.h"
#include "props/two_phase_flash.h"

#include "mixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace props {
namespace {

// Each at a two-phase state.
const Mixture kTwoPhaseMixtures[] = {
    {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, 95.0, 1.01325},
    {{"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-PENTANE"},
     {0.3, 0.2, 0.2, 0.15, 0.15},
     -20.0,
     10.0},
    {{"WATER", "METHANOL", "ETHANOL"}, {0.4, 0.3, 0.3}, 80.0, 1.01325},
    {{"NITROGEN", "OXYGEN", "WATER"}, {0.72, 0.18, 0.10}, 30.0, 1.0},
    {{"HYDROGEN", "N-HEXANE", "N-HEPTANE", "CARBON-DIOXIDE"}, {0.2, 0.4, 0.3, 0.1}, 100.0, 5.0},
};

// y = K(x) x, z = vf y + (1 - vf) x and the enthalpy routines' values at the outputs.
void expect_equilibrium(const ComponentSet& set, const TwoPhaseState& s,
                        std::span<const double> z) {
    const VectorProperty k = exponential(ln_k_values(set, s.t, s.p, s.x));
    for (std::size_t i = 0; i < set.size(); ++i) {
        EXPECT_NEAR(s.y[i], k.value[i] * s.x[i], 1e-10 * (s.y[i] + 1e-300)) << set[i].name;
        EXPECT_NEAR(z[i], s.vf * s.y[i] + (1.0 - s.vf) * s.x[i], 1e-12) << set[i].name;
    }
    EXPECT_NEAR(std::accumulate(s.x.begin(), s.x.end(), 0.0), 1.0, 1e-12);
    EXPECT_NEAR(std::accumulate(s.y.begin(), s.y.end(), 0.0), 1.0, 1e-12);
    EXPECT_EQ(s.hv, vapour_enthalpy(set, s.t, s.p, s.y).value);
    EXPECT_EQ(s.hl, liquid_enthalpy(set, s.t, s.p, s.x).value);
}

TEST(TwoPhaseFlash, TpStatesSatisfyEquilibriumAndBalances) {
    for (const Mixture& m : kTwoPhaseMixtures) {
        const ComponentSet set = set_of(m);
        const auto s = flash_tp(set, m.t, m.p, m.z);
        ASSERT_TRUE(s) << s.message();
        EXPECT_GT(s->vf, 0.0) << m.names[0];
        EXPECT_LT(s->vf, 1.0) << m.names[0];
        expect_equilibrium(set, *s, m.z);
    }
}

// The vapour fraction whose phases balance the feed with these K-values: the root of
// sum z (K - 1) / (1 + vf (K - 1)) in [0, 1], by bisection, 0 or 1 where it lies beyond.
double balanced_fraction(std::span<const double> z, std::span<const double> k) {
    const auto g = [&](double vf) {
        double sum = 0.0;
        for (std::size_t i = 0; i < z.size(); ++i)
            sum += z[i] * (k[i] - 1.0) / (1.0 + vf * (k[i] - 1.0));
        return sum;
    };
    if (!(g(0.0) > 0.0)) return 0.0;
    if (!(g(1.0) < 0.0)) return 1.0;
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 200 && hi - lo > 1e-17; ++i)
        (g(0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
    return 0.5 * (lo + hi);
}

// Feeds each with a start just inside the two-phase region, a few nanokelvin from its bubble or
// dew point: `body` is handed the feed, the end (0 or 1), a T-P state started that far in, and a
// temperature within a few nanokelvin on either side of the point (`offset` of it inward, towards
// two phases), with the feed's name and where as the trace.
template <class Body> void ForEachStartNearABubbleOrDewPoint(const Body& body) {
    std::vector<Mixture> mixtures(std::begin(kTwoPhaseMixtures), std::end(kTwoPhaseMixtures));
    mixtures.push_back({{"CARBON-DIOXIDE", "ETHANE"}, {0.5, 0.5}, 0.0, 30.0});
    mixtures.push_back({{"TOLUENE", "ETHANOL"}, {0.5, 0.5}, 0.0, 30.0});
    for (const Mixture& m : mixtures) {
        const ComponentSet set = set_of(m);
        for (const double end : {0.0, 1.0}) {
            const TwoPhaseState point = flash_pv(set, m.p, end, m.z).value();
            const double inward = end == 0.0 ? 1.0 : -1.0; // towards two phases
            for (const double startOffset : {1e-9, 1e-8, 5e-8})
                for (const double offset : {-1e-8, -1e-9, 3e-10, 3e-9, 3e-8}) {
                    char where[96];
                    std::snprintf(where, sizeof where,
                                  " at vapour fraction %g, started %g K in, at %g K in", end,
                                  startOffset, offset);
                    SCOPED_TRACE(std::string(m.names[0]) + where);
                    const TwoPhaseState start =
                        flash_tp(set, point.t + inward * startOffset, m.p, m.z).value();
                    body(set, m, end, start, point.t + inward * offset, offset);
                }
        }
    }
}

// Wholly one phase beyond the bubble or dew point (a negative offset), else the fraction the
// balance gives at the K-values of the state's liquid.
void ExpectBalancedFraction(const ComponentSet& set, const Mixture& m, double end, double offset,
                            const TwoPhaseState& s) {
    if (offset < 0.0) {
        EXPECT_EQ(s.vf, end);
        return;
    }
    const VectorProperty k = exponential(ln_k_values(set, s.t, s.p, s.x));
    EXPECT_NEAR(s.vf, balanced_fraction(m.z, k.value), 1e-13);
}

// A T-P flash started from a split just inside the two-phase region, within a few nanokelvin of
// the bubble or dew point on either side: wholly one phase beyond that point, else the fraction
// the balance gives at the K-values of its liquid (a start's fraction held near 0 or 1 would
// stand some 3e-9 off it).
TEST(TwoPhaseFlash, ATpFlashStartedNearABubbleOrDewPointHasTheBalancedFraction) {
    ForEachStartNearABubbleOrDewPoint([](const ComponentSet& set, const Mixture& m, double end,
                                         const TwoPhaseState& start, double t, double offset) {
        ExpectBalancedFraction(set, m, end, offset, flash_tp(set, t, m.p, m.z, start).value());
    });
}

// The P-H flash handed the same starts, given the enthalpy of the T-P state at each temperature:
// that enthalpy, to the search's tolerance (which near a bubble point, where the enthalpy climbs
// steeply, leaves T within some 2e-8 K), and the T-P state at the temperature found, one phase
// beyond the point (where the start's liquid still closes at a vapour fraction of some 6e-11).
TEST(TwoPhaseFlash, APhFlashStartedNearABubbleOrDewPointIsTheTpState) {
    ForEachStartNearABubbleOrDewPoint([](const ComponentSet& set, const Mixture& m, double end,
                                         const TwoPhaseState& start, double t, double offset) {
        const TwoPhaseState tp = flash_tp(set, t, m.p, m.z, start).value();
        const auto ph = flash_ph(set, m.p, tp.enthalpy(), m.z, {}, start);
        ASSERT_TRUE(ph) << ph.message();
        EXPECT_NEAR(ph->t, t, 1e-7);
        EXPECT_NEAR(ph->enthalpy(), tp.enthalpy(), 1e-9 * (1.0 + std::fabs(tp.enthalpy())));
        ExpectBalancedFraction(set, m, end, offset, *ph);
        EXPECT_NEAR(ph->vf, flash_tp(set, ph->t, m.p, m.z, start)->vf, 1e-13);
    });
}

TEST(TwoPhaseFlash, PhVfAndTvFlashesReturnTheTpState) {
    for (const Mixture& m : kTwoPhaseMixtures) {
        const ComponentSet set = set_of(m);
        const TwoPhaseState tp = flash_tp(set, m.t, m.p, m.z).value();
        for (const std::optional<double> guess :
             {std::optional<double>{}, std::optional(m.t + 80.0)}) {
            const auto ph = flash_ph(set, m.p, tp.enthalpy(), m.z, guess);
            ASSERT_TRUE(ph) << ph.message();
            EXPECT_NEAR(ph->t, m.t, 1e-8) << m.names[0];
            EXPECT_NEAR(ph->enthalpy(), tp.enthalpy(), 1e-12);
            expect_equilibrium(set, *ph, m.z);
        }
        const auto pv = flash_pv(set, m.p, tp.vf, m.z, m.t - 30.0);
        ASSERT_TRUE(pv) << pv.message();
        EXPECT_NEAR(pv->t, m.t, 1e-8) << m.names[0];
        expect_equilibrium(set, *pv, m.z);
        const auto tv = flash_tv(set, m.t, tp.vf, m.z, 3.0 * m.p);
        ASSERT_TRUE(tv) << tv.message();
        EXPECT_NEAR(tv->p, m.p, 1e-9 * m.p) << m.names[0];
        expect_equilibrium(set, *tv, m.z);
    }
}

TEST(TwoPhaseFlash, BubbleAndDewPointsBoundTheTwoPhaseRegion) {
    for (const Mixture& m : kTwoPhaseMixtures) {
        const ComponentSet set = set_of(m);
        for (const double vf : {0.0, 1.0}) {
            const auto pv = flash_pv(set, m.p, vf, m.z);
            ASSERT_TRUE(pv) << pv.message();
            expect_equilibrium(set, *pv, m.z);
            const auto below = flash_tp(set, pv->t - 1e-3, m.p, m.z).value();
            const auto above = flash_tp(set, pv->t + 1e-3, m.p, m.z).value();
            EXPECT_NEAR(below.vf, vf, 1e-3) << m.names[0];
            EXPECT_NEAR(above.vf, vf, 1e-3) << m.names[0];
            EXPECT_LT(below.vf, above.vf + 1e-15);
            EXPECT_TRUE(vf == 0.0 ? below.vf == 0.0 : above.vf == 1.0) << m.names[0];
            const auto tv = flash_tv(set, pv->t, vf, m.z);
            ASSERT_TRUE(tv) << tv.message();
            EXPECT_NEAR(tv->p, m.p, 1e-9 * m.p);
        }
    }
}

// Hexane, water and toluene would split into two liquids. With one liquid allowed, the states of
// the feed, followed from its bubble point, keep a liquid near the feed's up to some 56 C and a
// vapour fraction near 0.48, turn back in T down to some 40 C on a liquid that successive
// substitution at fixed T leaves, and turn again onto an organic liquid up to the dew point. The
// same holds for the feed moved a fifth of the way to even, whose first liquid turns back short
// of a vapour fraction of 0.5. Every vapour fraction has a state that closes its balance, and so
// has every enthalpy, those the T-P states jump across included.
TEST(TwoPhaseFlash, AFeedThatWouldSplitIntoTwoLiquidsMeetsEveryVapourFractionAndEnthalpy) {
    for (const double toEven : {0.0, 0.2}) {
        Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 55.0, 1.0};
        for (double& z : m.z) z = (1.0 - toEven) * z + toEven / 3.0;
        SCOPED_TRACE("a fifth of the way to even: " + std::to_string(toEven));
        const ComponentSet set = set_of(m);
        for (int step = 0; step <= 40; ++step) {
            const double vf = step / 40.0;
            SCOPED_TRACE("vapour fraction " + std::to_string(vf));
            const auto pv = flash_pv(set, m.p, vf, m.z);
            ASSERT_TRUE(pv) << pv.message();
            EXPECT_EQ(pv->vf, vf);
            expect_equilibrium(set, *pv, m.z);
        }
        const double bubble = flash_pv(set, m.p, 0.0, m.z)->enthalpy();
        const double dew = flash_pv(set, m.p, 1.0, m.z)->enthalpy();
        for (int step = 0; step <= 40; ++step) {
            const double h = bubble + (dew - bubble) * step / 40.0;
            const auto ph = flash_ph(set, m.p, h, m.z);
            ASSERT_TRUE(ph) << ph.message();
            EXPECT_NEAR(ph->enthalpy(), h, 1e-9) << step;
            expect_equilibrium(set, *ph, m.z);
        }
    }
}

// The same feed at 55.9 C is half vaporised near 1.76 bar, where its vapour fraction does not fall
// steadily with the pressure: the search from a guess of 1.7 bar, near that answer, finds no
// root, and the flash searches again as without a guess. A guess only sets where the search
// starts: each guess lands on the one state, in equilibrium and balanced.
TEST(TwoPhaseFlash, TheTvFlashFindsTheStateWhereTheSearchFromItsGuessFails) {
    Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 55.906833, 1.0};
    for (double& z : m.z) z = 0.8 * z + 0.2 / 3.0;
    const ComponentSet set = set_of(m);
    const auto unguided = flash_tv(set, m.t, 0.5, m.z);
    ASSERT_TRUE(unguided) << unguided.message();
    EXPECT_NEAR(unguided->p, 1.7635, 1e-3);
    for (const double guess : {1.0, 1.7, 3.0}) {
        SCOPED_TRACE(guess);
        const auto tv = flash_tv(set, m.t, 0.5, m.z, guess);
        ASSERT_TRUE(tv) << tv.message();
        EXPECT_NEAR(tv->p, unguided->p, 1e-9 * unguided->p);
        EXPECT_EQ(tv->vf, 0.5);
        expect_equilibrium(set, *tv, m.z);
    }
}

// The feed a fifth of the way to even meets a vapour fraction of 0.5 only on the organic liquid
// just past where its states turn back near 40 C: followed by hand (Newton's method on ln x and
// T along the states' arc from the bubble point), the vapour fraction passes 0.5 between
// 41.163 C (0.49957) and 41.485 C (0.50288), with the liquid's water fraction near 0.030.
TEST(TwoPhaseFlash, AVapourFractionMetOnlyWhereSubstitutionLeavesTheLiquid) {
    const Mixture m{{"N-HEXANE", "WATER", "TOLUENE"},
                    {0.8 * 0.4 + 0.2 / 3.0, 0.8 * 0.4 + 0.2 / 3.0, 0.8 * 0.2 + 0.2 / 3.0},
                    41.2,
                    1.0};
    const ComponentSet set = set_of(m);
    const auto pv = flash_pv(set, m.p, 0.5, m.z);
    ASSERT_TRUE(pv) << pv.message();
    EXPECT_GT(pv->t, 41.163);
    EXPECT_LT(pv->t, 41.485);
    EXPECT_NEAR(pv->x[1], 0.030, 0.001);
    expect_equilibrium(set, *pv, m.z);
}

// Just past 55.9515 C the feed's own liquid ceases and the T-P flash meets the organic liquid;
// the substitution from the feed's K-values lingers near where the feed's liquid was and runs
// out of iterations there. Every state closes its balance, and past the jump the vapour fraction
// is the organic liquid's, within 1e-3 of its value 0.687111 at 55.96 C (the feed's liquid ends
// near 0.478).
TEST(TwoPhaseFlash, TheTpFlashConvergesWhereTheFeedsOneLiquidCeases) {
    const Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 55.95, 1.0};
    const ComponentSet set = set_of(m);
    for (int step = 0; step <= 40; ++step) {
        const double t = 55.950 + 1e-4 * step;
        SCOPED_TRACE(t);
        const auto tp = flash_tp(set, t, m.p, m.z);
        ASSERT_TRUE(tp) << tp.message();
        expect_equilibrium(set, *tp, m.z);
        if (t > 55.9516) {
            EXPECT_NEAR(tp->vf, 0.687111, 1e-3);
        }
    }
}

// The feed meets a vapour fraction of 0.5 at 55.907 C on its own liquid just past where that
// liquid's states turn back in T (near 0.48 and 55.9515 C); from the feed alone the T-P flash
// there finds the state short of the turn, at 0.456. Handed the P-VF flash's state, the T-P
// flash keeps to it, and to that liquid's states as T moves by 0.01 K, the vapour fraction
// falling as T rises past the turn. Handed a state that splits nothing (both phases alike, a
// vapour fraction of 0) or whose phases leave the feed's balance open, it flashes the feed alone.
TEST(TwoPhaseFlash, TheTpFlashKeepsToTheLiquidOfAStateNearIt) {
    const Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 55.907, 1.0};
    const ComponentSet set = set_of(m);
    const TwoPhaseState pv = flash_pv(set, m.p, 0.5, m.z).value();
    ASSERT_NEAR(pv.t, m.t, 1e-3);
    EXPECT_NEAR(flash_tp(set, pv.t, m.p, m.z)->vf, 0.456, 1e-3);
    const auto kept = flash_tp(set, pv.t, m.p, m.z, pv);
    ASSERT_TRUE(kept) << kept.message();
    EXPECT_NEAR(kept->vf, 0.5, 1e-9);
    for (std::size_t i = 0; i < set.size(); ++i) EXPECT_NEAR(kept->x[i], pv.x[i], 1e-9);
    expect_equilibrium(set, *kept, m.z);
    const auto warmer = flash_tp(set, pv.t + 0.01, m.p, m.z, pv);
    const auto cooler = flash_tp(set, pv.t - 0.01, m.p, m.z, pv);
    ASSERT_TRUE(warmer && cooler);
    EXPECT_LT(warmer->vf, 0.5);
    EXPECT_GT(cooler->vf, 0.5);
    EXPECT_NEAR(warmer->vf, 0.5, 0.01);
    EXPECT_NEAR(cooler->vf, 0.5, 0.01);
    TwoPhaseState alike = pv, bubble = pv, other = pv;
    alike.y = alike.x;
    bubble.vf = 0.0;
    other.vf = 0.4;
    const double feed = flash_tp(set, pv.t, m.p, m.z)->vf;
    for (const TwoPhaseState* near : {&alike, &bubble, &other})
        EXPECT_EQ(flash_tp(set, pv.t, m.p, m.z, *near)->vf, feed);
}

// The same feed's enthalpy at a vapour fraction of 0.5 lies in the jump of its T-P states at
// 55.9515 C: the P-H flash meets it on the feed's own liquid, at the P-VF flash's state, alone
// and handed that state.
TEST(TwoPhaseFlash, ThePhFlashMeetsAnEnthalpyTheTpStatesJumpAcrossOnOneLiquid) {
    const Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 55.907, 1.0};
    const ComponentSet set = set_of(m);
    const TwoPhaseState pv = flash_pv(set, m.p, 0.5, m.z).value();
    const double before = flash_tp(set, 55.95, m.p, m.z)->enthalpy();
    const double after = flash_tp(set, 55.96, m.p, m.z)->enthalpy();
    ASSERT_GT(pv.enthalpy(), before);
    ASSERT_LT(pv.enthalpy(), after);
    for (const std::optional<TwoPhaseState>& near : {std::optional<TwoPhaseState>{}, {pv}}) {
        const auto ph = flash_ph(set, m.p, pv.enthalpy(), m.z, {}, near);
        ASSERT_TRUE(ph) << ph.message();
        EXPECT_NEAR(ph->t, pv.t, 1e-6);
        EXPECT_NEAR(ph->vf, 0.5, 1e-7);
        expect_equilibrium(set, *ph, m.z);
    }
}

// At 55.95 C the same feed's T-P states jump, as the pressure rises from 0.99993 to 0.99994 bar,
// from the organic liquid (vapour fraction 0.687) to the feed's own (0.478). The T-H flash meets
// each side's enthalpy and refuses one between them, where its search closes on the jump.
TEST(TwoPhaseFlash, TheThFlashRefusesAnEnthalpyTheTpStatesJumpAcross) {
    const Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 55.95, 1.0};
    const ComponentSet set = set_of(m);
    const TwoPhaseState organic = flash_tp(set, m.t, 0.99993, m.z).value();
    const TwoPhaseState own = flash_tp(set, m.t, 0.99994, m.z).value();
    ASSERT_NEAR(organic.vf, 0.687, 1e-3);
    ASSERT_NEAR(own.vf, 0.478, 1e-3);
    for (const TwoPhaseState* side : {&organic, &own}) {
        const auto th = flash_th(set, m.t, side->enthalpy(), m.z);
        ASSERT_TRUE(th) << th.message();
        EXPECT_NEAR(th->enthalpy(), side->enthalpy(), 1e-9);
        expect_equilibrium(set, *th, m.z);
    }
    const auto between = flash_th(set, m.t, 0.5 * (organic.enthalpy() + own.enthalpy()), m.z);
    ASSERT_FALSE(between) << between->p;
    EXPECT_NE(between.message().find("no pressure gives enthalpy"), std::string::npos)
        << between.message();
}

// sum z / K(x) of the liquid x incipient from the vapour z at (t, p), x converged by successive
// substitution (x proportional to z / K(x)) from a trial rich in one component.
double incipient_liquid_sum(const ComponentSet& set, double t, double p, std::span<const double> z,
                            std::size_t rich) {
    std::vector<double> x(z.size(), 1e-3), k;
    x[rich] = 1.0 - 1e-3 * static_cast<double>(z.size() - 1);
    double sum = 0.0;
    for (int iter = 0; iter < 2000; ++iter) {
        k = exponential(ln_k_values(set, t, p, x)).value;
        sum = 0.0;
        for (std::size_t i = 0; i < z.size(); ++i) sum += z[i] / k[i];
        for (std::size_t i = 0; i < z.size(); ++i) x[i] = z[i] / k[i] / sum;
    }
    return sum;
}

// Water and benzene, nearly immiscible, form as a vapour a liquid rich in each, each with its own
// root of the dew-point rows: at 30 bar and half each, the water-rich liquid's near 198.64 C, the
// benzene-rich one's near 203.58 C; at 0.1 bar and a fifth water, the benzene-rich one's near
// 16 C, the water-rich one's near 17.50 C. The dew point is the higher, where the last liquid
// ceases: there no liquid forms (the larger incipient sum is 1), the T-P flash 0.05 K below has
// two phases and 0.05 K above vapour alone.
TEST(TwoPhaseFlash, TheDewPointIsWhereTheLastOfTwoIncipientLiquidsCeases) {
    const Mixture cases[] = {
        {{"WATER", "BENZENE"}, {0.5, 0.5}, 203.58, 30.0},
        {{"WATER", "BENZENE"}, {0.2, 0.8}, 17.50, 0.1},
    };
    for (const Mixture& m : cases) {
        SCOPED_TRACE(m.p);
        const ComponentSet set = set_of(m);
        const auto dew = flash_pv(set, m.p, 1.0, m.z);
        ASSERT_TRUE(dew) << dew.message();
        EXPECT_NEAR(dew->t, m.t, 0.01);
        const double sums[] = {incipient_liquid_sum(set, dew->t, m.p, m.z, 0),
                               incipient_liquid_sum(set, dew->t, m.p, m.z, 1)};
        EXPECT_NEAR(std::max(sums[0], sums[1]), 1.0, 1e-8);
        EXPECT_LT(std::min(sums[0], sums[1]), 0.99);
        for (const double dt : {-0.05, 0.05}) {
            const auto s = flash_tp(set, dew->t + dt, m.p, m.z);
            ASSERT_TRUE(s) << s.message();
            if (dt < 0.0) {
                EXPECT_LT(s->vf, 1.0);
                expect_equilibrium(set, *s, m.z);
            } else {
                EXPECT_EQ(s->vf, 1.0);
            }
        }
    }
}

// Hexane/water/toluene 0.4/0.4/0.2 at 1 bar: the T-P flash splits the feed on the hexane-rich
// liquid up to where that one ceases (73.32 C), on the water-rich one above, to the dew point
// (75.88 C); the vapour fraction and the enthalpy of its states step down there, and those just
// below the step are met on both sides of it. The flashes by a vapour fraction or an enthalpy
// take the state on the liquid that is last to cease as the vapour grows, whatever their guess:
// the T-V flash at the dew point's temperature gives its pressure, a vapour fraction just short
// of 1 lies just below the dew point, and an enthalpy that the T-P states meet at 72 C and at
// 74.70 C is met at 74.70 C.
TEST(TwoPhaseFlash, StatesMetOnTwoLiquidsAreTheLastToCeaseAsTheVapourGrows) {
    const Mixture m{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, 0.0, 1.0};
    const ComponentSet set = set_of(m);
    const auto dew = flash_pv(set, m.p, 1.0, m.z);
    ASSERT_TRUE(dew) << dew.message();
    EXPECT_NEAR(dew->t, 75.8815, 1e-3);
    for (const double guess : {0.5, 2.0}) {
        const auto tv = flash_tv(set, dew->t, 1.0, m.z, guess);
        ASSERT_TRUE(tv) << tv.message();
        EXPECT_NEAR(tv->p, m.p, 1e-8);
    }
    const auto short_of_dew = flash_pv(set, m.p, 1.0 - 1e-9, m.z, 73.0);
    ASSERT_TRUE(short_of_dew) << short_of_dew.message();
    EXPECT_NEAR(short_of_dew->t, dew->t, 1e-3);
    const TwoPhaseState low = flash_tp(set, 72.0, m.p, m.z).value();
    const TwoPhaseState high = flash_tp(set, 74.698266, m.p, m.z).value();
    EXPECT_NEAR(low.enthalpy(), high.enthalpy(), 1e-8);
    EXPECT_GT(low.x[0], 0.3);
    EXPECT_GT(high.x[1], 0.99);
    for (const double guess : {60.0, 72.0, 76.0}) {
        const TwoPhaseState near = flash_tp(set, guess, m.p, m.z).value();
        const auto ph = flash_ph(set, m.p, low.enthalpy(), m.z, guess, near);
        ASSERT_TRUE(ph) << ph.message();
        EXPECT_NEAR(ph->t, 74.6983, 1e-3) << guess;
        expect_equilibrium(set, *ph, m.z);
    }
}

TEST(TwoPhaseFlash, SinglePhaseStatesReportTheFeedAndTheIncipientPhase) {
    const Mixture& m = kTwoPhaseMixtures[0];
    const ComponentSet set = set_of(m);
    const auto liquid = flash_tp(set, 50.0, 1.01325, m.z).value();
    EXPECT_EQ(liquid.vf, 0.0);
    EXPECT_EQ(liquid.x, m.z);
    EXPECT_GT(liquid.y[0], liquid.x[0]);
    const auto vapour = flash_tp(set, 150.0, 1.01325, m.z).value();
    EXPECT_EQ(vapour.vf, 1.0);
    EXPECT_EQ(vapour.y, m.z);
    EXPECT_LT(vapour.x[0], vapour.y[0]);
    const auto ph = flash_ph(set, 1.01325, vapour.enthalpy(), m.z).value();
    EXPECT_NEAR(ph.t, 150.0, 1e-8);
    EXPECT_EQ(ph.vf, 1.0);
}

// A pure component boils at one temperature, where its enthalpy steps from the liquid's to the
// vapour's: an enthalpy on the step is both phases at that temperature, in the proportion the
// enthalpy balance gives (a component of the feed at zero changes nothing).
TEST(TwoPhaseFlash, AnEnthalpyAtAPureComponentsBoilingPointSplitsItByTheEnthalpyBalance) {
    const Mixture pure[] = {{{"WATER"}, {1.0}, 100.0, 1.01325},
                            {{"BENZENE"}, {1.0}, 80.0, 1.01325},
                            {{"WATER", "METHANOL"}, {1.0, 0.0}, 100.0, 1.01325},
                            {{"N-BUTANE"}, {1.0}, 60.0, 6.0}};
    for (const Mixture& m : pure) {
        SCOPED_TRACE(std::string(m.names[0]) + " of " + std::to_string(m.names.size()));
        const ComponentSet set = set_of(m);
        const double tb = flash_pv(set, m.p, 0.0, m.z).value().t;
        EXPECT_NEAR(flash_pv(set, m.p, 1.0, m.z).value().t, tb, 1e-8);
        const double hl = liquid_enthalpy(set, tb, m.p, m.z).value;
        const double hv = vapour_enthalpy(set, tb, m.p, m.z).value;
        // Within a billionth of the step of either end too: a run's ramp of the enthalpy crosses
        // the ends there, and a state a share of the step away from its enthalpy stepped its
        // vapour fraction from 0 to 3e-8 where the run held it to 1e-11.
        for (const double vf : {1e-10, 1e-8, 5e-4, 0.3, 0.999, 1.0 - 1e-9}) {
            const double h = hl + vf * (hv - hl);
            const auto ph = flash_ph(set, m.p, h, m.z);
            ASSERT_TRUE(ph) << ph.message();
            EXPECT_NEAR(ph->t, tb, 1e-8);
            EXPECT_NEAR(ph->vf, vf, 1e-6 * vf + 1e-12);
            EXPECT_NEAR(ph->enthalpy(), h, 1e-12 * (1.0 + std::fabs(h)));
            expect_equilibrium(set, *ph, m.z);
        }
    }
}

// A trace of 1e-9 methanol beside water boils over some 5e-8 K, finer than the P-H search's
// tolerance on T: an enthalpy between its bubble and dew points' is still the state of that
// enthalpy, at the P-VF flash of its vapour fraction, balanced and in equilibrium.
TEST(TwoPhaseFlash, AnEnthalpyAcrossATracesNarrowBoilingRangeIsItsTwoPhaseState) {
    const Mixture m{{"WATER", "METHANOL"}, {1.0 - 1e-9, 1e-9}, 100.0, 1.01325};
    const ComponentSet set = set_of(m);
    const TwoPhaseState bubble = flash_pv(set, m.p, 0.0, m.z).value();
    const TwoPhaseState dew = flash_pv(set, m.p, 1.0, m.z).value();
    ASSERT_LT(dew.t - bubble.t, 1e-7);
    for (const double share : {1e-3, 0.3, 0.999}) {
        const double h = bubble.enthalpy() + share * (dew.enthalpy() - bubble.enthalpy());
        const auto ph = flash_ph(set, m.p, h, m.z);
        ASSERT_TRUE(ph) << ph.message();
        EXPECT_GE(ph->t, bubble.t - 1e-9);
        EXPECT_LE(ph->t, dew.t + 1e-9);
        EXPECT_GT(ph->vf, 0.0);
        EXPECT_LT(ph->vf, 1.0);
        EXPECT_NEAR(ph->enthalpy(), h, 1e-9);
        expect_equilibrium(set, *ph, m.z);
    }
}

// Benzene-toluene at 101.325 kPa, C.J. Geankoplis, "Transport Processes and Separation Process
// Principles", 4th ed., Table 11.1-1: liquid and vapour benzene fractions at each temperature.
TEST(TwoPhaseFlash, BenzeneTolueneBubblePointsMatchTheTextbookTable) {
    const ComponentSet set =
        ComponentSet::resolve(std::vector<std::string_view>{"BENZENE", "TOLUENE"}).value();
    struct Row {
        double t_k, x, y;
    };
    for (const Row& r :
         {Row{358.2, 0.780, 0.900}, Row{363.2, 0.581, 0.777}, Row{368.2, 0.411, 0.632},
          Row{373.2, 0.258, 0.456}, Row{378.2, 0.130, 0.261}}) {
        const std::vector<double> x{r.x, 1.0 - r.x};
        const auto bubble = flash_pv(set, 1.01325, 0.0, x).value();
        EXPECT_NEAR(bubble.t + 273.15, r.t_k, 0.5) << r.x;
        EXPECT_NEAR(bubble.y[0], r.y, 0.01) << r.x;
    }
}

TEST(TwoPhaseFlash, BadInputFailsWithAMessage) {
    const ComponentSet set = set_of(kTwoPhaseMixtures[0]);
    const std::vector<double> z{0.5, 0.5};
    EXPECT_FALSE(flash_tp(set, 25.0, -1.0, z));
    EXPECT_FALSE(flash_tp(set, 25.0, 1.0, std::vector<double>{0.5}));
    EXPECT_FALSE(flash_tp(set, 25.0, 1.0, std::vector<double>{0.0, 0.0}));
    EXPECT_FALSE(flash_pv(set, 1.0, 1.5, z));
    const auto r = flash_ph(set, 1.0, std::nan(""), z);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.message().empty());
}

// Above both critical pressures (48.95 and 41.08 bar) benzene and toluene have no bubble or dew
// point; below them, at 40 bar, both exist.
TEST(TwoPhaseFlash, NoBubbleOrDewPointAboveEveryCriticalPressure) {
    const ComponentSet set = set_of(kTwoPhaseMixtures[0]);
    const std::vector<double> z{0.5, 0.5};
    struct Case {
        double p;
        double vf;
        const char* what;
    };
    for (const Case& c : {Case{200.0, 0.0, "no bubble point at 200 bar"},
                          Case{300.0, 1.0, "no dew point at 300 bar"}}) {
        const auto r = flash_pv(set, c.p, c.vf, z);
        ASSERT_FALSE(r) << c.p;
        EXPECT_NE(r.message().find(c.what), std::string::npos) << r.message();
        EXPECT_NE(r.message().find("above the critical pressure of each of its components "
                                   "(BENZENE 48.95 bar, TOLUENE 41.08 bar)"),
                  std::string::npos)
            << r.message();
    }
    for (const double vf : {0.0, 1.0}) {
        EXPECT_TRUE(flash_pv(set, 40.0, vf, z)) << vf;
    }
}

} // namespace
} // namespace props
