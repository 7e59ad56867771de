// A binary of a hydrocarbon and water on the smooth rows, where its three phases would coexist
// at one temperature for the pressure:
// - given a temperature 1e-5 K below that one, the routine finds the vapour absent, short of
//   forming by some 4e-7 (n-pentane/water at 1 bar); the closures pin the vapour's factor near
//   that shortfall whatever the split, so the smooth rows hold the vapour at a quarter of the
//   tolerance over its factor, 0.28 of the feed;
// - given a vapour fraction that leaves little of the organic liquid (n-butane/water at 1 bar,
//   0.003 of it), the rows put that liquid at a pressure above the stream's by its factor,
//   tol / (4 L), and the state 0.0023 K above the routine's.
// On both configurations with two liquids, fresh from the defaults, re-solved after the
// composition moved there and re-solved as it stands, the stream solves in a few Newton steps
// and is judged converged, at the routine's temperature and phase compositions.
#include "stream_start_fixture.h"
#include "support/solved_within.h"

#include "props/three_phase_flash.h"

#include <cmath>
#include <string>

namespace pinned_vapour {

using stream_start::Feed;
using stream_start::Phase;
using stream_start::SetOf;
using stream_start::Sheet;
using stream_start::Value;

constexpr double kSmoothing = 1e-6;
const std::string kFlashes[] = {"S.PFLASH2W.1.", "S.PFLASH3.1."};

struct Configuration {
    const char* phases;
    props::SecondLiquid second;
    const std::string& flash;
};
const Configuration kConfigurations[] = {
    {"Vapor-Liquid-FreeWater", props::SecondLiquid::FreeWater, kFlashes[0]},
    {"Vapor-Liquid-Liquid", props::SecondLiquid::Density, kFlashes[1]}};

enum class Path { kFresh, kMovedComposition, kStanding };
constexpr Path kPaths[] = {Path::kFresh, Path::kMovedComposition, Path::kStanding};
const char* NameOf(Path path) {
    switch (path) {
    case Path::kFresh:
        return "fresh";
    case Path::kMovedComposition:
        return "after a composition move";
    case Path::kStanding:
        break;
    }
    return "re-solved as it stands";
}

// The routine's three-phase temperature of `feed` on `c`: its bubble point, where both liquids
// stand beside the incipient vapour.
double ThreePhaseTemperature(const Feed& feed, const Configuration& c) {
    const props::Result<props::ThreePhaseState> bubble =
        props::flash3_pv(SetOf(feed), feed.p, 0.0, feed.z, props::LiquidSplit{c.second, {}});
    EXPECT_TRUE(bubble.ok()) << bubble.message();
    EXPECT_GT(bubble->lf2, 0.0);
    EXPECT_GT(bubble->lf1(), 0.0);
    return bubble->t;
}

// Stream "S" of `feed` on "SmoothEquation", given `given` (T, or VFR with T free) at `value`,
// solved along `path`: fresh, from the same stream solved a fifth of the way to the hydrocarbon
// alone, or solved and then solved again as it stands. Each solve converges within its steps,
// without the blocks.
std::unique_ptr<Sheet> Solved(const Feed& feed, const std::string& given, double value, Path path) {
    Feed from = feed;
    if (path == Path::kMovedComposition)
        for (size_t i = 0; i < from.z.size(); ++i) from.z[i] = 0.8 * from.z[i] + (i ? 0.0 : 0.2);
    std::unique_ptr<Sheet> s = stream_start::GivenStream(feed, "SmoothEquation", given);
    EXPECT_TRUE(s->sheet.SetValue("S." + given, value));
    for (size_t i = 0; i < feed.components.size(); ++i)
        EXPECT_TRUE(s->sheet.SetValue("S.ZR." + feed.components[i], from.z[i]));
    if (!SolvedWithin(s->sheet, 10)) return s;
    if (path == Path::kMovedComposition) {
        for (size_t i = 0; i < feed.components.size(); ++i)
            EXPECT_TRUE(s->sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
        SolvedWithin(s->sheet, 5);
    } else if (path == Path::kStanding)
        SolvedWithin(s->sheet, 1);
    return s;
}

// The stream's phase of composition `array` (normalised) against the routine's `x`.
void ExpectPhase(const sim::Flowsheet& sheet, const std::string& array, const Feed& feed,
                 const std::vector<double>& x, double tolerance) {
    const std::vector<double> held = Phase(sheet, array, feed.components);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(held[i], x[i], tolerance) << array << feed.components[i];
}

TEST(PinnedVapour, JustBelowABinarysThreePhaseTemperatureTheVapourStandsOverItsPinnedFactor) {
    for (const Configuration& c : kConfigurations) {
        const Feed feed{{"N-PENTANE", "WATER"}, {0.9, 0.1}, c.phases, 1.0};
        const double t = ThreePhaseTemperature(feed, c) - 1e-5;
        const props::Result<props::ThreePhaseState> r =
            props::flash3_tp(SetOf(feed), t, feed.p, feed.z, props::LiquidSplit{c.second, {}});
        ASSERT_TRUE(r.ok()) << r.message();
        ASSERT_LE(r->vf, 0.0);
        // The vapour's shortfall, one less its incipient composition's sum.
        const double shortfall = 1.0 - r->incipient_sum;
        ASSERT_GT(shortfall, 0.0);
        ASSERT_LT(shortfall, 1e-6);
        for (Path path : kPaths) {
            SCOPED_TRACE(std::string(c.phases) + ", " + NameOf(path));
            const std::unique_ptr<Sheet> s = Solved(feed, "T", t, path);
            const sim::Flowsheet& sheet = s->sheet;
            const double vf = Value(sheet, c.flash + "VF");
            const double factor = Value(sheet, c.flash + "VFACTOR");
            EXPECT_NEAR(vf * factor, kSmoothing / 4.0, 1e-15);
            // The factor is the shortfall moved by the liquids' own factors, tol / (4 L) each, and
            // the vapour holds some 0.28 of the feed.
            EXPECT_NEAR(factor, shortfall, 1e-6);
            EXPECT_GT(vf, 0.1);
            ExpectPhase(sheet, c.flash + "Y.", feed, r->y, 1e-5);
            ExpectPhase(sheet, c.flash + "X1.", feed, r->x1, 1e-5);
            ExpectPhase(sheet, c.flash + "X2.", feed, r->x2, 1e-5);
        }
    }
}

TEST(PinnedVapour, GivenAVapourFractionLeavingLittleOrganicLiquidTheStateIsJudgedAtItsPressure) {
    const Configuration& c = kConfigurations[1];
    const Feed feed{{"N-BUTANE", "WATER"}, {0.5, 0.5}, c.phases, 1.0};
    const double given = 0.5;
    const props::Result<props::ThreePhaseState> r =
        props::flash3_pv(SetOf(feed), feed.p, given, feed.z, props::LiquidSplit{c.second, {}});
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_GT(r->lf1(), 0.0);
    ASSERT_LT(r->lf1(), 0.01);
    for (Path path : kPaths) {
        SCOPED_TRACE(NameOf(path));
        const std::unique_ptr<Sheet> s = Solved(feed, "VFR", given, path);
        const sim::Flowsheet& sheet = s->sheet;
        // The organic liquid's closure puts it at P (1 + F) for its factor F = tol / (4 L), where
        // the three phases coexist d T / d ln P F above the routine's temperature.
        const double lf1 = Value(sheet, c.flash + "LF1");
        const double factor = Value(sheet, c.flash + "L1FACTOR");
        EXPECT_NEAR(lf1 * factor, kSmoothing / 4.0, 1e-15);
        const props::Result<props::ThreePhaseState> above = props::flash3_pv(
            SetOf(feed), feed.p * (1.0 + factor), given, feed.z, props::LiquidSplit{c.second, {}});
        ASSERT_TRUE(above.ok()) << above.message();
        const double t = Value(sheet, "S.T");
        EXPECT_GT(t - r->t, 0.8 * (above->t - r->t));
        EXPECT_LT(t - r->t, 1.2 * (above->t - r->t));
        EXPECT_NEAR(Value(sheet, c.flash + "VF"), given, 1e-3);
        ExpectPhase(sheet, c.flash + "Y.", feed, r->y, 1e-4);
        ExpectPhase(sheet, c.flash + "X2.", feed, r->x2, 1e-4);
    }
}

} // namespace pinned_vapour
