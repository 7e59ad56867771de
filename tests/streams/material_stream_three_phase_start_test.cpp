// A hexane/water/toluene stream on "Vapor-Liquid-Liquid" phases solved from the library's
// defaults: below the three-phase temperature (two liquids), at it and above it (vapour and
// water), on every flash basis, reaching the state the same stream reaches on the "Procedure"
// basis, where the three-phase flash routine itself splits the phases.
#include "stream_start_fixture.h"
#include "support/deadline.h"
#include "support/solved_within.h"

#include "props/phase_properties.h"
#include "props/three_phase_flash.h"
#include "zebexp/equilibrium.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

namespace stream_start {

const Feed kVll{{"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid-Liquid", 1.0};
const std::string kFlash = "S.PFLASH3.1.";

// Heptane and water beside free water; a feed with how the routine splits its second liquid.
const Feed kFreeWaterHeptaneWater{{"HEPTANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid-FreeWater", 1.0};
struct SplitFeed {
    const Feed& feed;
    props::SecondLiquid second;
};

// Heptane and water on "Vapor-Liquid-Liquid" phases, a feed's components, and the stream of a
// feed given `value` of `given` in place of its temperature, built with its composition set.
const Feed kVllHeptaneWater{{"HEPTANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid-Liquid", 1.0};
props::ComponentSet VllHeptaneWaterSet() {
    return SetOf(kVllHeptaneWater);
}
std::unique_ptr<Sheet> FeedGiven(const Feed& feed, const char* basis, const std::string& given,
                                 double value) {
    std::unique_ptr<Sheet> s = GivenStream(feed, basis, given);
    EXPECT_TRUE(s->sheet.SetValue("S." + given, value));
    for (size_t i = 0; i < feed.components.size(); ++i)
        EXPECT_TRUE(s->sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
    return s;
}
std::unique_ptr<Sheet> VllHeptaneWaterGiven(const char* basis, const std::string& given,
                                            double value) {
    return FeedGiven(kVllHeptaneWater, basis, given, value);
}

// A stream given its dew point, a vapour fraction of 1 (molar or by mass), solves from the
// defaults in a few steps, without the blocks, at `t`.
void ExpectSolvedAtTheDewPoint(Sheet& given, double t) {
    const sim::SolveReport report = given.sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, 10);
    EXPECT_FALSE(report.byBlocks);
    EXPECT_NEAR(Value(given.sheet, "S.T"), t, 1e-3);
    EXPECT_NEAR(Value(given.sheet, kFlash + "VF"), 1.0, 1e-7);
}

void ExpectThreePhaseProcedureState(const sim::Flowsheet& sheet, double t, double tolerance) {
    const std::unique_ptr<Sheet> reference = Stream(kVll, "Procedure", t);
    const sim::SolveReport solved = reference->sheet.Solve();
    ASSERT_TRUE(solved.converged) << solved.message;
    const sim::Flowsheet& expected = reference->sheet;
    for (const char* fraction : {"VF", "LF1", "LF2"})
        EXPECT_NEAR(Value(sheet, kFlash + fraction), Value(expected, kFlash + fraction), tolerance)
            << fraction;
    // A phase present in the reference has its composition; an absent one none to compare.
    for (const auto& [phase, fraction] : {std::pair{"Y.", "VF"}, {"X1.", "LF1"}, {"X2.", "LF2"}}) {
        if (Value(expected, kFlash + fraction) <= 0) continue;
        const std::vector<std::string>& c = kVll.components;
        const std::vector<double> x = Phase(sheet, kFlash + phase, c);
        const std::vector<double> y = Phase(expected, kFlash + phase, c);
        for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], y[i], tolerance) << phase << c[i];
    }
    ExpectTotals(sheet, expected, tolerance);
}

TEST(MaterialStreamThreePhaseStart, EachPhaseRegionSolvesFromTheDefaultsOnEveryBasis) {
    for (const Basis& basis : kBases)
        for (double t : {60.0, 74.0, 90.0}) {
            SCOPED_TRACE(std::string(basis.name ? basis.name : "default basis") + " at " +
                         std::to_string(t));
            const std::unique_ptr<Sheet> s = Stream(kVll, basis.name, t);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            ExpectThreePhaseProcedureState(s->sheet, t, basis.tolerance);
        }
}

} // namespace stream_start

namespace stream_start {

// The check a converged solve ends with: a state whose rows hold but which is not the
// routine's equilibrium (all vapour where the routine gives two liquids beside the vapour) is
// told with both answers; the routine's own state passes.
TEST(MaterialStreamThreePhaseStart, AFalseStateIsToldWithBothAnswers) {
    const std::unique_ptr<Sheet> s = Stream(kVll, "SmoothEquation", 74);
    sim::Flowsheet& sheet = s->sheet;
    ASSERT_TRUE(sheet.Solve().converged);
    auto* flash = dynamic_cast<RK_EquilibriumModel*>(sheet.Find("S.PFLASH3.1"));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->DisagreementWithRoutine(), "");
    const double vf = Value(sheet, kFlash + "VF");
    ASSERT_NEAR(vf, 0.9, 0.01);
    for (const auto& [member, value] : {std::pair{"VF", 0.99999}, {"LF1", 5e-6}, {"LF2", 5e-6}})
        ASSERT_TRUE(sheet.SetValue(kFlash + member, value));
    const std::string why = flash->DisagreementWithRoutine();
    EXPECT_NE(why.find("0.99999"), std::string::npos) << why;
    EXPECT_NE(why.find("0.9002"), std::string::npos) << why;
    EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
}

} // namespace stream_start

namespace stream_start {

// Heptane and water beside free water, against the split the "Procedure" basis takes from the
// routine: on "Vapor-Liquid-FreeWater" phases below and above the temperature at which the two
// liquids first boil, and on "Liquid-FreeWater" phases.
TEST(MaterialStreamThreePhaseStart, AFreeWaterStreamSolvesFromTheDefaultsOnEveryBasis) {
    struct Case {
        const char* phases;
        std::string model;
        std::vector<const char*> fractions;
        std::vector<double> temperatures;
    };
    const Case cases[] = {
        {"Vapor-Liquid-FreeWater", "S.PFLASH2W.1.", {"VF", "LF1", "LF2"}, {50.0, 80.0, 95.0}},
        {"Liquid-FreeWater", "S.PLIQW.1.", {"LF1", "LF2"}, {25.0, 60.0}}};
    for (const Case& c : cases) {
        const Feed feed{{"HEPTANE", "WATER"}, {0.5, 0.5}, c.phases, 1.0};
        for (const Basis& basis : kBases)
            for (double t : c.temperatures) {
                SCOPED_TRACE(std::string(c.phases) + " on " +
                             (basis.name ? basis.name : "default basis") + " at " +
                             std::to_string(t));
                const std::unique_ptr<Sheet> s = Stream(feed, basis.name, t);
                const sim::SolveReport report = s->sheet.Solve();
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_LE(report.iterations, 10);
                const std::unique_ptr<Sheet> reference = Stream(feed, "Procedure", t);
                ASSERT_TRUE(reference->sheet.Solve().converged);
                // Water hardly dissolves in heptane: below the boiling temperature nearly all of
                // it stands as free water.
                if (t < 60.5) {
                    EXPECT_NEAR(Value(reference->sheet, c.model + "LF2"), 0.5, 1e-3);
                }
                for (const char* fraction : c.fractions)
                    EXPECT_NEAR(Value(s->sheet, c.model + fraction),
                                Value(reference->sheet, c.model + fraction), basis.tolerance)
                        << fraction;
                ExpectTotals(s->sheet, reference->sheet, basis.tolerance);
            }
    }
}

} // namespace stream_start

namespace stream_start {

// Heptane and water on "Vapor-Liquid-Liquid" above the three-phase temperature, where the
// routine finds the vapour beside one liquid (or the vapour alone) and may report the absent
// liquid as the present one: on the equation bases the absent liquid starts where it would split
// off, so the balances tell the two liquids apart, and the stream reaches the routine's split
// (its liquids in either order), the absent liquid standing apart from the present one.
TEST(MaterialStreamThreePhaseStart, AnAbsentLiquidStandsApartFromThePresentOne) {
    const Feed& feed = kVllHeptaneWater;
    const props::ComponentSet set = VllHeptaneWaterSet();
    for (const Basis& basis : {kBases[0], kBases[1]})
        for (double t : {79.5, 80.5, 90.0}) {
            SCOPED_TRACE(std::string(basis.name ? basis.name : "default basis") + " at " +
                         std::to_string(t));
            const props::Result<props::ThreePhaseState> r = props::flash3_tp(
                set, t, feed.p, feed.z, props::LiquidSplit{props::SecondLiquid::Density, {}});
            ASSERT_TRUE(r.ok()) << r.message();
            const std::unique_ptr<Sheet> s = Stream(feed, basis.name, t);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            const double vf = Value(s->sheet, kFlash + "VF"), lf1 = Value(s->sheet, kFlash + "LF1"),
                         lf2 = Value(s->sheet, kFlash + "LF2");
            EXPECT_NEAR(vf, r->vf, basis.tolerance);
            EXPECT_NEAR(std::max(lf1, lf2), std::max(r->lf1(), r->lf2), basis.tolerance);
            EXPECT_NEAR(std::min(lf1, lf2), 0.0, basis.tolerance);
            const std::vector<double> present =
                Phase(s->sheet, kFlash + (lf1 > lf2 ? "X1." : "X2."), feed.components);
            const std::vector<double> absent =
                Phase(s->sheet, kFlash + (lf1 > lf2 ? "X2." : "X1."), feed.components);
            const std::vector<double> y = Phase(s->sheet, kFlash + "Y.", feed.components);
            const std::vector<double>& liquid = r->lf1() >= r->lf2 ? r->x1 : r->x2;
            for (size_t i = 0; i < present.size(); ++i) {
                EXPECT_NEAR(y[i], r->y[i], basis.tolerance);
                if (r->vf < 1.0) {
                    EXPECT_NEAR(present[i], liquid[i], basis.tolerance);
                }
            }
            EXPECT_GT(std::fabs(present[0] - absent[0]), 0.9);
        }
}

} // namespace stream_start

namespace stream_start {

// Heptane and water on "Vapor-Liquid-Liquid" given their dew point, a vapour fraction of 1 molar
// or by mass, on the flash's own equations and on the T-P procedure: the water forms there, the
// organic liquid some 0.16 short of forming, at the temperature of the routine's P-VF flash
// called directly (81.34 degC at 1 bar, where water's vapour pressure is half the pressure). The
// stream solves there from the defaults in a few steps, without the blocks.
TEST(MaterialStreamThreePhaseStart, HeptaneAndWaterGivenTheirDewPointSolveFromTheDefaults) {
    const Feed& feed = kVllHeptaneWater;
    const props::Result<props::ThreePhaseState> dew =
        props::flash3_pv(VllHeptaneWaterSet(), feed.p, 1.0, feed.z,
                         props::LiquidSplit{props::SecondLiquid::Density, {}});
    ASSERT_TRUE(dew.ok()) << dew.message();
    EXPECT_NEAR(dew->t, 81.34, 0.01);
    for (const char* basis : {"Equation", "Procedure"})
        for (const char* given : {"VFR", "VFMR"}) {
            SCOPED_TRACE(std::string(basis) + " given " + given);
            ExpectSolvedAtTheDewPoint(*VllHeptaneWaterGiven(basis, given, 1.0), dew->t);
        }
}

} // namespace stream_start

namespace stream_start {

// Given its dew point, a vapour fraction of 1, on the procedure of its vapour fraction, a
// three-phase stream has both liquids absent, and the phase-factor rows tie their factors only
// through their product: the stream solves from the defaults in a few steps, without the blocks,
// at the temperature of the routine's P-VF flash called directly.
TEST(MaterialStreamThreePhaseStart,
     GivenTheDewPointOnTheVapourFractionsProcedureBothLiquidsAbsent) {
    for (const Feed* feed : {&kVll, &kVllHeptaneWater}) {
        SCOPED_TRACE(feed->components.front());
        const props::Result<props::ThreePhaseState> dew =
            props::flash3_pv(SetOf(*feed), feed->p, 1.0, feed->z,
                             props::LiquidSplit{props::SecondLiquid::Density, {}});
        ASSERT_TRUE(dew.ok()) << dew.message();
        ASSERT_NEAR(dew->lf1(), 0.0, 1e-12);
        ASSERT_NEAR(dew->lf2, 0.0, 1e-12);
        ExpectSolvedAtTheDewPoint(*FeedGiven(*feed, "ProcedurePV", "VFR", 1.0), dew->t);
    }
}

} // namespace stream_start

namespace stream_start {

// On "SmoothEquation", given its bubble point (a vapour fraction of 0, molar or by mass) and
// re-solved after its composition moved there, a three-phase stream (hexane/water/toluene on
// "Vapor-Liquid-Liquid", heptane/water beside free water) starts with the vapour where the smooth
// rows hold it (its fraction and factor some 5e-4), not at the routine's 0, from which the
// stream's density rows, curved in the vapour's fraction, held the line search to a tenth of each
// step: it solves in a few steps, without the blocks, at the temperature of the routine's P-VF
// flash called directly.
TEST(MaterialStreamThreePhaseStart, OnTheSmoothRowsABubblePointReSolvesAfterACompositionMove) {
    const SplitFeed kCases[] = {{kVll, props::SecondLiquid::Density},
                                {kFreeWaterHeptaneWater, props::SecondLiquid::FreeWater}};
    for (const auto& c : kCases) {
        const props::Result<props::ThreePhaseState> bubble = props::flash3_pv(
            SetOf(c.feed), c.feed.p, 0.0, c.feed.z, props::LiquidSplit{c.second, {}});
        ASSERT_TRUE(bubble.ok()) << bubble.message();
        Feed before = c.feed;
        const double even = 1.0 / static_cast<double>(before.z.size());
        for (double& z : before.z) z = 0.8 * z + 0.2 * even;
        for (const char* given : {"VFR", "VFMR"}) {
            SCOPED_TRACE(std::string(c.feed.phases) + " given " + given);
            const std::unique_ptr<Sheet> s = FeedGiven(before, "SmoothEquation", given, 0.0);
            ASSERT_TRUE(s->sheet.Solve().converged);
            for (size_t i = 0; i < c.feed.components.size(); ++i)
                ASSERT_TRUE(s->sheet.SetValue("S.ZR." + c.feed.components[i], c.feed.z[i]));
            ASSERT_TRUE(SolvedWithin(s->sheet, 5));
            EXPECT_NEAR(Value(s->sheet, "S.T"), bubble->t, 0.05);
        }
    }
}

} // namespace stream_start

namespace stream_start {

// Heptane and water on "Vapor-Liquid-Liquid" given the enthalpy of a vapour beside the water, and
// of the vapour alone, on "ProcedurePH": each absent liquid's factor is its shortfall from forming,
// one less the sum of y / K(x) over the routine's vapour and that liquid's composition, so that
// none is left free; the stream solves in a few steps at the routine's temperature.
TEST(MaterialStreamThreePhaseStart, GivenTheEnthalpyAnAbsentLiquidsFactorIsItsShortfall) {
    const Feed& feed = kVllHeptaneWater;
    const props::ComponentSet set = VllHeptaneWaterSet();
    for (double t : {80.5, 90.0}) {
        SCOPED_TRACE("the enthalpy at " + std::to_string(t));
        const props::Result<props::ThreePhaseState> r = props::flash3_tp(
            set, t, feed.p, feed.z, props::LiquidSplit{props::SecondLiquid::Density, {}});
        ASSERT_TRUE(r.ok()) << r.message();
        const std::unique_ptr<Sheet> s = VllHeptaneWaterGiven("ProcedurePH", "H", r->enthalpy());
        const sim::SolveReport report = s->sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        EXPECT_FALSE(report.byBlocks);
        EXPECT_NEAR(Value(s->sheet, "S.T"), t, 1e-6);
        const auto shortfall = [&](const std::vector<double>& x) {
            std::vector<double> lnk(x.size());
            props::ln_k_values(set, t, feed.p, x, lnk);
            double sum = 0.0;
            for (size_t i = 0; i < x.size(); ++i) sum += r->y[i] / std::exp(lnk[i]);
            return std::max(0.0, 1.0 - sum);
        };
        EXPECT_NEAR(Value(s->sheet, kFlash + "L1FACTOR"), shortfall(r->x1), 1e-6);
        if (r->lf2 <= 0.0) {
            EXPECT_NEAR(Value(s->sheet, kFlash + "L2FACTOR"), shortfall(r->x2), 1e-6);
        }
        EXPECT_GT(Value(s->sheet, kFlash + "L1FACTOR"), 0.01);
    }
}

} // namespace stream_start

namespace stream_start {

// Heptane and water given a temperature just above their three-phase temperature (78.85 degC at
// 1 bar), where the vapour stands beside the water and the organic liquid is absent, on the
// procedures of a vapour fraction ("ProcedurePV", "ProcedureTV"): the absent liquid's factor,
// tied only by the phase-factor routine at its fraction's 0, starts at 0 as it does given a
// vapour fraction (at its shortfall it had no slope in any row, and the whole iteration stalled
// until the blocks finished it in 12 steps). The stream, with two liquids or beside free water,
// solves from the defaults in a few steps, without the blocks, at the vapour fraction of the
// routine's T-P flash called directly.
TEST(MaterialStreamThreePhaseStart, GivenItsTemperatureOnTheVapourFractionsProceduresSolves) {
    const SplitFeed kCases[] = {{kVllHeptaneWater, props::SecondLiquid::Density},
                                {kFreeWaterHeptaneWater, props::SecondLiquid::FreeWater}};
    for (const auto& c : kCases)
        for (const char* basis : {"ProcedurePV", "ProcedureTV"})
            for (double t : {79.2, 79.5}) {
                SCOPED_TRACE(std::string(c.feed.phases) + " " + basis + " at " + std::to_string(t));
                const props::Result<props::ThreePhaseState> r = props::flash3_tp(
                    SetOf(c.feed), t, c.feed.p, c.feed.z, props::LiquidSplit{c.second, {}});
                ASSERT_TRUE(r.ok()) << r.message();
                ASSERT_GT(r->vf, 0.9);
                ASSERT_EQ(r->lf1(), 0.0);
                const std::unique_ptr<Sheet> s = Stream(c.feed, basis, t);
                ASSERT_TRUE(SolvedWithin(s->sheet, 3));
                EXPECT_NEAR(Value(s->sheet, "S.VF"), r->vf, 1e-7);
                EXPECT_NEAR(Value(s->sheet, "S.T"), t, 1e-9);
            }
}

} // namespace stream_start

namespace stream_start {

// Methane boiling beside liquid water on "Vapor-Liquid-FreeWater" (-162 to -124 degC from 1 to
// 10 bar), given the enthalpy of the routine's state with its three phases (at half the dry
// feed's share as vapour) and of its vapour beside the free water (5 K above): water's K-value
// from the free water, its vapour pressure over P, stands at 2e-15 to 4e-11 there, below the
// K-value type's bound of 1e-14 at 1 bar. On the equation bases the stream solves from the
// defaults in a few steps, without the blocks, at the state of the routine's flash called
// directly.
TEST(MaterialStreamThreePhaseStart, MethaneBoilingBesideFreeWaterGivenItsEnthalpySolves) {
    const props::LiquidSplit freeWater{props::SecondLiquid::FreeWater, {}};
    for (double zw : {0.1, 0.5, 0.9})
        for (double p : {1.0, 3.0, 10.0}) {
            const Feed feed{{"METHANE", "WATER"}, {1.0 - zw, zw}, "Vapor-Liquid-FreeWater", p};
            const props::ComponentSet set = SetOf(feed);
            const props::Result<props::ThreePhaseState> three =
                props::flash3_pv(set, p, 0.5 * (1.0 - zw), feed.z, freeWater);
            ASSERT_TRUE(three.ok()) << three.message();
            const props::Result<props::ThreePhaseState> above =
                props::flash3_tp(set, three->t + 5.0, p, feed.z, freeWater);
            ASSERT_TRUE(above.ok()) << above.message();
            ASSERT_EQ(above->lf1(), 0.0);
            for (const props::ThreePhaseState* r : {&*three, &*above})
                for (const Basis& basis : {kBases[0], kBases[1]}) {
                    const char* name = basis.name ? basis.name : "Equation";
                    SCOPED_TRACE("methane/water " + std::to_string(1.0 - zw) + "/" +
                                 std::to_string(zw) + " at " + std::to_string(p) + " bar on " +
                                 name + " given the enthalpy at " + std::to_string(r->t));
                    const std::unique_ptr<Sheet> s = FeedGiven(feed, name, "H", r->enthalpy());
                    ASSERT_TRUE(SolvedWithin(s->sheet, 10));
                    // The smooth rows hold a binary's three phases some 0.004 K off the
                    // routine's temperature.
                    EXPECT_NEAR(Value(s->sheet, "S.T"), r->t, basis.name ? 0.01 : 1e-6);
                    EXPECT_NEAR(Value(s->sheet, "S.VF"), r->vf, basis.tolerance);
                }
        }
}

// The start reads the routine's answers for the vapour's water, a trace of 1e-15 to 1e-11 beside
// methane, as the routine gives them: turned back from the residual against the output's default
// of 0.5, that trace kept only the default's rounding (1e-4 of it at 3 bar), the free water's
// shortfall row missed by as much, and given the dry feed's share at the kink where the organic
// liquid vanishes the first step left for the flat side and stalled there. (At 1 bar the trace
// lies below the K-value's bound, and the stream is refused.) At 30 bar the organic liquid is
// some 2e-9 of the feed: the routine's flash by enthalpy took the band's edge there, and the
// solve's line search ran on without end.
TEST(MaterialStreamThreePhaseStart, TheStartTakesTheVapoursWaterAsTheRoutineGivesIt) {
    const Deadline deadline(std::chrono::seconds{120});
    const props::LiquidSplit freeWater{props::SecondLiquid::FreeWater, {}};
    for (double p : {3.0, 10.0, 30.0}) {
        const Feed feed{{"METHANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid-FreeWater", p};
        SCOPED_TRACE("methane/water 0.5/0.5 at " + std::to_string(p) + " bar");
        const props::ComponentSet set = SetOf(feed);
        const props::Result<props::ThreePhaseState> routine =
            props::flash3_pv(set, p, 0.5, feed.z, freeWater);
        ASSERT_TRUE(routine.ok()) << routine.message();
        const std::unique_ptr<Sheet> s = FeedGiven(feed, "Procedure", "VFR", 0.5);
        sim::Flowsheet::SteadySystem steady;
        ASSERT_EQ(s->sheet.Steady(steady), 0) << s->sheet.Error();
        const auto at = std::find(steady.names.begin(), steady.names.end(), "S.PFLASH2W.1.Y.WATER");
        ASSERT_NE(at, steady.names.end());
        const double y = routine->y[*set.water()];
        EXPECT_NEAR(steady.x[at - steady.names.begin()], y, 1e-12 * y);
        const sim::SolveReport report = s->sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_FALSE(report.byBlocks);
        EXPECT_NEAR(Value(s->sheet, "S.T"), routine->t, 1e-6);
        EXPECT_NEAR(Value(s->sheet, "S.PFLASH2W.1.Y.WATER"), y, 1e-9 * y);
    }
}

} // namespace stream_start

namespace stream_start {

// Methane and water 0.1/0.9 on "Vapor-Liquid-Liquid" given the dry feed's share as its vapour
// fraction, or a little more, on "SmoothEquation": the vapour holds the methane beside liquid water
// and takes up water slowly as T rises, so the smooth rows, whose wide vapour fraction V - VFACTOR
// reads the vapour's fraction less a quarter of their tolerance s over it, meet what is given w
// 0.01 to 0.1 K off the routine's flash of w. Re-solved after the feed's composition moved there,
// the stream solves in a few steps, without the blocks, at the smooth rows' state worked from the
// routine's K-values: the two liquids alike (the water) in even halves of 1 - V, each of factor
// FL = s / (2 (1 - V)), the vapour's factor FV = s / (4 V), V - FV + 1000 FL^2 = w, and at T the
// liquid x = z / (1 - V + V K(x)) and the vapour K x closing with their factors,
// sum (K - 1) x = FL - FV.
TEST(MaterialStreamThreePhaseStart, OnTheSmoothRowsTheDryFeedsShareReSolvesAfterACompositionMove) {
    constexpr double kShare = 0.1, kSmoothing = 1e-6;
    for (double p : {1.0, 3.0, 10.0, 30.0})
        for (double w : {kShare, 1.001 * kShare, 1.01 * kShare}) {
            SCOPED_TRACE("methane/water at " + std::to_string(p) +
                         " bar given a vapour fraction of " + std::to_string(w));
            const Feed feed{{"METHANE", "WATER"}, {kShare, 1.0 - kShare}, "Vapor-Liquid-Liquid", p};
            const props::ComponentSet set = SetOf(feed);
            double v = w, fl = 0.0;
            for (int k = 0; k < 50; ++k) {
                fl = kSmoothing / (2.0 * (1.0 - v));
                v = w + kSmoothing / (4.0 * v) - 1000.0 * fl * fl;
            }
            const double fv = kSmoothing / (4.0 * v);
            // The vapour's closure against the liquid's at T, less what their factors ask.
            const auto closure = [&](double t) {
                std::vector<double> x = feed.z, k(x.size());
                double g = 0.0;
                for (int step = 0; step < 100; ++step) {
                    double sum = 0.0;
                    for (double xi : x) sum += xi;
                    std::vector<double> normalised = x, lnk(x.size());
                    for (double& xi : normalised) xi /= sum;
                    props::ln_k_values(set, t, p, normalised, lnk);
                    g = fv - fl;
                    for (size_t i = 0; i < x.size(); ++i) {
                        k[i] = std::exp(lnk[i]);
                        x[i] = feed.z[i] / (1.0 - v + v * k[i]);
                        g += (k[i] - 1.0) * x[i];
                    }
                }
                return g;
            };
            const props::LiquidSplit split{props::SecondLiquid::Density, {}};
            const props::Result<props::ThreePhaseState> given =
                props::flash3_pv(set, p, w, feed.z, split);
            ASSERT_TRUE(given.ok()) << given.message();
            // The vapour takes up water as T rises: the closure rises through its root.
            double lo = given->t - 1.0, hi = given->t + 1.0;
            ASSERT_LT(closure(lo), 0.0);
            ASSERT_GT(closure(hi), 0.0);
            while (hi - lo > 1e-9) (closure(0.5 * (lo + hi)) < 0.0 ? lo : hi) = 0.5 * (lo + hi);
            const double t = 0.5 * (lo + hi);
            // The rows' offset matters: their state stands well apart from the routine's at w.
            ASSERT_GT(std::fabs(t - given->t), 0.005);
            Feed before = feed;
            for (double& z : before.z) z = 0.8 * z + 0.2 * 0.5;
            const std::unique_ptr<Sheet> s = FeedGiven(before, "SmoothEquation", "VFR", w);
            ASSERT_TRUE(s->sheet.Solve().converged);
            for (size_t i = 0; i < feed.components.size(); ++i)
                ASSERT_TRUE(s->sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
            ASSERT_TRUE(SolvedWithin(s->sheet, 5));
            EXPECT_NEAR(Value(s->sheet, "S.T"), t, 1e-6);
            EXPECT_NEAR(Value(s->sheet, "S.VF"), v, 1e-9);
        }
}

} // namespace stream_start

namespace stream_start {

// A feed of one component on the configurations with two liquids (water alone, or beside a
// component at zero; a hydrocarbon beside water at zero) boils at one temperature: given a vapour
// fraction from 0 to 1 on each basis, the stream reaches the two-phase routine's boiling point
// (on "SmoothEquation" the smooth rows' state beside it), water the free water beside free water.
// Water alone was placed as the organic liquid at its bubble point, or as vapour at 105 degC
// given a vapour fraction of 1; the smoothed check of a hydrocarbon without water divided the
// empty free water by its sum. Each solves from the defaults in 10 steps at most, without the
// blocks: at its dew point on "Procedure", flashed by its enthalpy, water beside a component at 0
// at 0.3 bar took 21 steps through them.
TEST(MaterialStreamThreePhaseStart, AFeedOfOneComponentReachesItsBoilingPointOnEachBasis) {
    const std::vector<std::vector<std::string>> feeds = {
        {"WATER"}, {"WATER", "METHANOL"}, {"BENZENE", "WATER"}};
    for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"})
        for (const std::vector<std::string>& names : feeds)
            for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePV"})
                for (double p : {0.3, 1.01325})
                    for (double vf : {0.0, 0.5, 1.0}) {
                        std::vector<double> z(names.size(), 0.0);
                        z[0] = 1.0;
                        const Feed feed{names, z, phases, p};
                        SCOPED_TRACE(names[0] + " of " + std::to_string(names.size()) + " on " +
                                     phases + ", " + basis + ", vapour fraction " +
                                     std::to_string(vf) + " at " + std::to_string(p) + " bar");
                        const props::ComponentSet set = SetOf(feed);
                        const props::Result<props::TwoPhaseState> boiling =
                            props::flash_pv(set, feed.p, vf, feed.z);
                        ASSERT_TRUE(boiling.ok()) << boiling.message();
                        const std::unique_ptr<Sheet> s = FeedGiven(feed, basis, "VFR", vf);
                        const sim::SolveReport report = s->sheet.Solve();
                        ASSERT_TRUE(report.converged) << report.message;
                        EXPECT_FALSE(report.byBlocks);
                        EXPECT_LE(report.iterations, 10);
                        const bool smooth = std::string_view(basis) == "SmoothEquation";
                        EXPECT_NEAR(Value(s->sheet, "S.T"), boiling->t, smooth ? 0.05 : 1e-6);
                        if (!smooth && names[0] == "WATER" &&
                            std::string_view(phases) == "Vapor-Liquid-FreeWater") {
                            EXPECT_NEAR(Value(s->sheet, "S.PFLASH2W.1.LF2"), 1.0 - vf, 1e-9);
                        }
                    }
}

} // namespace stream_start
