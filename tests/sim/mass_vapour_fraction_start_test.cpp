// A stream given its pressure and its vapour fraction by mass, its temperature left at the
// default: the start finds the molar split whose vapour holds that share of the mass along the
// routine's flash by vapour fraction, so that the solve starts at the state and needs few steps.
// Each state is compared with the property routine called directly: a pure component boils at the
// routine's boiling point, where the mass and molar vapour fractions are one; a mixture's
// temperature is where the routine's own flash splits the feed so by mass.
#include "streams/stream_start_fixture.h"

#include "props/phase_properties.h"
#include "props/two_phase_flash.h"

#include <cmath>
#include <string_view>

namespace mass_vapour_fraction_start {

using stream_start::Feed;
using stream_start::Sheet;
using stream_start::Value;

constexpr double kAtm = 1.01325;
// How close the converged state stands to the routine's: the check's tolerance on the equation
// bases and on the smooth one (its square-root bound at the default smoothing).
constexpr double kTolerance = 1e-4;

struct Case {
    Feed feed;
    const char* basis;
    double vfm;
};

// The stream of `c` solved from the defaults: null, with the failure recorded, where it does not
// converge; it must do so in at most 10 steps of the whole iteration.
std::unique_ptr<Sheet> Solved(const Case& c) {
    std::unique_ptr<Sheet> s = stream_start::GivenStream(c.feed, c.basis, "VFMR");
    EXPECT_TRUE(s->sheet.SetValue("S.VFMR", c.vfm));
    for (size_t i = 0; i < c.feed.components.size(); ++i)
        EXPECT_TRUE(s->sheet.SetValue("S.ZR." + c.feed.components[i], c.feed.z[i]));
    const sim::SolveReport report = s->sheet.Solve();
    if (!report.converged) {
        ADD_FAILURE() << report.message;
        return nullptr;
    }
    EXPECT_LE(report.iterations, 10);
    EXPECT_FALSE(report.byBlocks);
    return s;
}

// The share of the mass of `feed` that a vapour `y` of molar fraction `vf` holds.
double ByMass(const props::ComponentSet& set, const Feed& feed, double vf,
              const std::vector<double>& y) {
    return vf * props::molecular_weight(set, y).value / props::molecular_weight(set, feed.z).value;
}

const Feed kWater{{"WATER"}, {1.0}, "Vapor-Liquid", kAtm};
const Feed kBenzene{{"BENZENE"}, {1.0}, "Vapor-Liquid", kAtm};

TEST(MassVapourFractionStart, APureComponentBoilsAtTheRoutinesBoilingPointWithThatFraction) {
    for (const Feed* feed : {&kWater, &kBenzene})
        for (const char* basis : {"Equation", "SmoothEquation"})
            for (double vfm : {0.25, 0.5, 0.9}) {
                SCOPED_TRACE(feed->components[0] + " on " + basis + " at " + std::to_string(vfm));
                const std::unique_ptr<Sheet> s = Solved({*feed, basis, vfm});
                if (!s) continue;
                const props::Result<props::TwoPhaseState> bubble =
                    props::flash_pv(SetOf(*feed), feed->p, 0.0, feed->z);
                ASSERT_TRUE(bubble) << bubble.message();
                EXPECT_NEAR(Value(s->sheet, "S.T"), bubble->t, kTolerance * bubble->t);
                EXPECT_NEAR(Value(s->sheet, "S.VF"), vfm, kTolerance);
            }
}

// Hydrogen/methane at 1 bar: the light vapour holds far less of the mass than of the moles, and
// the split by mass is met deep in the boiling range.
TEST(MassVapourFractionStart, AMixtureSplitsByMassAsTheRoutinesFlashDoesAtTheTemperatureFound) {
    const Feed light{{"HYDROGEN", "METHANE"}, {0.5, 0.5}, "Vapor-Liquid", 1.0};
    const Feed aromatics{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "Vapor-Liquid", kAtm};
    for (const Feed* feed : {&light, &aromatics})
        for (const char* basis : {"Equation", "SmoothEquation", "Procedure"})
            for (double vfm : {0.2, 0.5, 0.8}) {
                SCOPED_TRACE(feed->components[0] + " on " + basis + " at " + std::to_string(vfm));
                const std::unique_ptr<Sheet> s = Solved({*feed, basis, vfm});
                if (!s) continue;
                const props::ComponentSet set = SetOf(*feed);
                const props::Result<props::TwoPhaseState> r =
                    props::flash_tp(set, Value(s->sheet, "S.T"), feed->p, feed->z);
                ASSERT_TRUE(r) << r.message();
                EXPECT_NEAR(ByMass(set, *feed, r->vf, r->y), vfm, kTolerance);
                EXPECT_NEAR(Value(s->sheet, "S.VF"), r->vf, kTolerance);
            }
}

// Feeds of two liquid branches on "Vapor-Liquid", split half by mass, and the temperature (degC)
// of that split. Hexane/water/toluene at 1 bar: the two-phase routine's flash by vapour fraction
// has no state between a molar fraction of about 0.5 and 0.6 (the water-rich liquid turning
// back), and half the mass in the vapour is met past that gap, on the organic liquid's branch at
// 53.9 degC, where the T-P flash gives the other branch. Water/toluene at 0.1 bar (two liquids
// below its bubble point): from the default molar fraction of 0.5 that flash jumps from one
// branch to another near 0.54, where the row of what is given changes sign without holding; half
// the mass is met at a molar fraction near 0.7, at 19.9 degC. The state is the routine's flash of
// the molar fraction found, at its temperature.
struct BranchCase {
    Feed feed;
    double t;
};

const BranchCase kBranches[] = {
    {{{"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid", 1.0}, 53.9},
    {{{"WATER", "TOLUENE"}, {0.5, 0.5}, "Vapor-Liquid", 0.1}, 19.9},
};

TEST(MassVapourFractionStart, AFeedOfTwoLiquidBranchesIsSplitByMassPastTheGapOfTheRoutinesFlash) {
    for (const BranchCase& c : kBranches)
        for (const char* basis : {"Equation", "SmoothEquation"}) {
            SCOPED_TRACE(c.feed.components[0] + "/" + c.feed.components[1] + " on " + basis);
            const std::unique_ptr<Sheet> s = Solved({c.feed, basis, 0.5});
            if (!s) continue;
            const props::ComponentSet set = SetOf(c.feed);
            const double vf = Value(s->sheet, "S.VF");
            const props::Result<props::TwoPhaseState> r =
                props::flash_pv(set, c.feed.p, vf, c.feed.z);
            ASSERT_TRUE(r) << r.message();
            EXPECT_NEAR(Value(s->sheet, "S.T"), r->t, kTolerance * r->t);
            EXPECT_NEAR(ByMass(set, c.feed, vf, r->y), 0.5, kTolerance);
            EXPECT_NEAR(r->t, c.t, 0.1);
        }
}

} // namespace mass_vapour_fraction_start
