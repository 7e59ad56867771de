// A stream on "ProcedurePH" given its vapour fraction (molar, with T free) rather than its
// enthalpy: the enthalpy is then the flash's unknown, which the start puts at the routine's
// enthalpy of the state given. Each solves from the defaults in a few steps, without the blocks,
// to the routine's flash by vapour fraction called directly.
#include "stream_start_fixture.h"
#include "support/solved_within.h"

#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"

#include <string_view>

namespace stream_start {
namespace {

// The routine's temperature and enthalpy of `feed` at the vapour fraction `vf`: its two-phase
// flash, or its three-phase one (the denser liquid second) on "Vapor-Liquid-Liquid".
std::pair<double, double> RoutineAt(const Feed& feed, double vf) {
    if (std::string_view(feed.phases) == "Vapor-Liquid-Liquid") {
        const auto r = props::flash3_pv(SetOf(feed), feed.p, vf, feed.z,
                                        props::LiquidSplit{props::SecondLiquid::Density, {}});
        EXPECT_TRUE(r.ok());
        return {r->t, r->enthalpy()};
    }
    const auto r = props::flash_pv(SetOf(feed), feed.p, vf, feed.z);
    EXPECT_TRUE(r.ok());
    return {r->t, r->enthalpy()};
}

TEST(MaterialStreamEnthalpyProcedureStart, GivenAVapourFractionItSolvesToTheRoutinesState) {
    const Feed kBenzeneToluene{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "Vapor-Liquid", 1.01325};
    const Feed kMethanolWater{{"METHANOL", "WATER"}, {0.5, 0.5}, "Vapor-Liquid", 1.01325};
    const Feed kHexaneWaterToluene{
        {"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid-Liquid", 1.0};
    const struct {
        const Feed& feed;
        double vf;
    } kCases[] = {{kBenzeneToluene, 0.0},
                  {kBenzeneToluene, 0.5},
                  {kMethanolWater, 0.5},
                  {kMethanolWater, 0.0},
                  {kHexaneWaterToluene, 0.5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.feed.components.front() + " on " + c.feed.phases + " at VF " +
                     std::to_string(c.vf));
        const auto [t, h] = RoutineAt(c.feed, c.vf);
        std::unique_ptr<Sheet> s = GivenStream(c.feed, "ProcedurePH", "VFR");
        ASSERT_TRUE(s->sheet.SetValue("S.VFR", c.vf));
        for (size_t i = 0; i < c.feed.components.size(); ++i)
            ASSERT_TRUE(s->sheet.SetValue("S.ZR." + c.feed.components[i], c.feed.z[i]));
        ASSERT_TRUE(SolvedWithin(s->sheet, 10));
        EXPECT_NEAR(Value(s->sheet, "S.T"), t, 1e-3);
        EXPECT_NEAR(Value(s->sheet, "S.H"), h, 1e-6 * std::max(1.0, std::fabs(h)));
    }
}

} // namespace
} // namespace stream_start
