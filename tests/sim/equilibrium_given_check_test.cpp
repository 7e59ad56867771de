// The check after a converged solve judges a stream's flash by the routine's flash of what the
// stream is given in place of its temperature, on the three-phase and free-water flashes as on
// the two-phase one: a vapour fraction of 0 or 1 (molar or by mass) by the routine's flash of that
// vapour fraction, an enthalpy by its flash of that enthalpy. The state solved on each basis is
// accepted; moved 5 K off it (into the single-phase range beyond a bubble or dew point, where the
// routine's vapour fraction is flat), it is refused, naming the temperature the routine gives.
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"
#include "streams/stream_start_fixture.h"
#include "zebexp/equilibrium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace equilibrium_given_check {

using stream_start::Feed;
using stream_start::Sheet;
using stream_start::Value;

// A feed, the flash model its stream holds and, for three phases, how the routine names its
// second liquid.
struct Configuration {
    Feed feed;
    const char* flash;
    std::optional<props::LiquidSplit> split;
};
const Configuration kConfigurations[] = {
    {{{"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid-Liquid", 1.0},
     "S.PFLASH3.1",
     props::LiquidSplit{props::SecondLiquid::Density, {}}},
    {{{"HEPTANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid-FreeWater", 1.0},
     "S.PFLASH2W.1",
     props::LiquidSplit{props::SecondLiquid::FreeWater, {}}},
    {{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "Vapor-Liquid", 1.01325}, "S.PFLASH2.1", std::nullopt},
};

// The routine's state of `c` given its vapour fraction `vf`, or (`byEnthalpy`) its enthalpy `h`:
// its temperature and enthalpy.
struct Routine {
    double t, h;
};
Routine RoutineOf(const Configuration& c, bool byEnthalpy, double value) {
    const props::ComponentSet set = stream_start::SetOf(c.feed);
    const Feed& f = c.feed;
    if (c.split) {
        const props::ThreePhaseState s =
            (byEnthalpy ? props::flash3_ph(set, f.p, value, f.z, *c.split)
                        : props::flash3_pv(set, f.p, value, f.z, *c.split))
                .value();
        return {s.t, s.enthalpy()};
    }
    const props::TwoPhaseState s =
        (byEnthalpy ? props::flash_ph(set, f.p, value, f.z) : props::flash_pv(set, f.p, value, f.z))
            .value();
    return {s.t, s.vf * s.hv + (1.0 - s.vf) * s.hl};
}

// What a stream is given in place of its temperature, and which way it is moved off its state.
struct Given {
    const char* member;
    double value; // a vapour fraction; for "H", the vapour fraction whose enthalpy is given
    double moved;
};
const Given kGiven[] = {
    {"VFR", 0.0, -5.0}, {"VFR", 1.0, 5.0}, {"VFMR", 0.0, -5.0}, {"VFMR", 1.0, 5.0}, {"H", 0.5, 5.0},
};

TEST(EquilibriumGivenCheck, TheStateOfWhatIsGivenPassesAndATemperatureMovedOffItIsRefused) {
    for (const Configuration& c : kConfigurations)
        for (const Given& g : kGiven)
            for (const char* basis :
                 {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV"}) {
                const bool byEnthalpy = std::string(g.member) == "H";
                // The procedure bases by enthalpy and by vapour fraction take what they flash.
                if (std::string(basis) == (byEnthalpy ? "ProcedurePV" : "ProcedurePH")) continue;
                SCOPED_TRACE(std::string(c.feed.phases) + ", " + basis + ", " + g.member + " = " +
                             std::to_string(g.value));
                const Routine routine = byEnthalpy
                                            ? RoutineOf(c, true, RoutineOf(c, false, g.value).h)
                                            : RoutineOf(c, false, g.value);
                const std::unique_ptr<Sheet> s = stream_start::GivenStream(c.feed, basis, g.member);
                sim::Flowsheet& sheet = s->sheet;
                ASSERT_TRUE(
                    sheet.SetValue(std::string("S.") + g.member, byEnthalpy ? routine.h : g.value));
                for (size_t i = 0; i < c.feed.components.size(); ++i)
                    ASSERT_TRUE(sheet.SetValue("S.ZR." + c.feed.components[i], c.feed.z[i]));
                const sim::SolveReport report = sheet.Solve();
                ASSERT_TRUE(report.converged) << report.message;
                auto* flash = dynamic_cast<RK_EquilibriumModel*>(sheet.Find(c.flash));
                ASSERT_NE(flash, nullptr);
                EXPECT_EQ(flash->DisagreementWithRoutine(), "");
                // The smooth rows relax the complementarity: at a vapour fraction of 1 beside a
                // liquid short of forming, the liquid forming there stands at a fraction of some
                // 0.006, 0.15 K short of the dew point (the product of the liquids' factors in
                // the wide vapour fraction); given 1 by mass, its vapour is lighter than the
                // feed, the molar vapour fraction 0.995 and the temperature 0.27 K short.
                const bool smooth = std::string(basis) == "SmoothEquation";
                EXPECT_NEAR(Value(sheet, "S.T"), routine.t, smooth ? 0.3 : 1e-3);
                // The routine's flash of the molar vapour fraction the flash holds.
                const double t0 =
                    byEnthalpy ? routine.t
                               : RoutineOf(c, false,
                                           std::clamp(Value(sheet, std::string(c.flash) + ".VFR"),
                                                      0.0, 1.0))
                                     .t;
                const std::string t = std::string(c.flash) + ".T";
                ASSERT_TRUE(sheet.SetValue(t, Value(sheet, t) + g.moved));
                const std::string why = flash->DisagreementWithRoutine();
                char expected[48];
                std::snprintf(expected, sizeof expected, "where the flash routine gives T = %.6g",
                              t0);
                EXPECT_NE(why.find(expected), std::string::npos) << why;
                EXPECT_NE(why.find(byEnthalpy ? "for the enthalpy of" : "for the vapour fraction"),
                          std::string::npos)
                    << why;
                EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
            }
}

} // namespace equilibrium_given_check
