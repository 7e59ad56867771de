// The check after a converged solve judges a stream's flash by the routine's flash of what the
// stream is given in place of its temperature, on the three-phase and free-water flashes as on
// the two-phase one: a vapour fraction of 0 or 1 (molar or by mass) by the routine's flash of that
// vapour fraction, an enthalpy by its flash of that enthalpy. The state solved on each basis is
// accepted; moved 5 K off it (into the single-phase range beyond a bubble or dew point, where the
// routine's vapour fraction is flat), it is refused, naming the temperature the routine gives.
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"
#include "streams/stream_start_fixture.h"
#include "support/opened_sheet.h"
#include "zebexp/equilibrium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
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

// A lone three-phase or free-water flash given its temperature and vapour fraction finds its
// pressure, which is the routine's T-VF flash of the two; moved a tenth off it (its liquids
// compressed above their bubble point, or its vapour expanded below its dew point), the state is
// refused, naming the pressure the routine gives. The liquids' split and enthalpy do not move with
// the pressure, so the routine's flash of the enthalpy at the pressure the model holds passed
// them at any pressure above their bubble point.
TEST(EquilibriumGivenCheck, GivenItsTemperatureAndVapourFractionAPressureMovedOffItIsRefused) {
    for (const Configuration& c : kConfigurations)
        for (const char* basis : {"Equation", "ProcedureTV"})
            for (const double vf : {0.0, 1.0}) {
                if (!c.split) continue;
                const std::string type = std::string(c.feed.phases) == "Vapor-Liquid-Liquid"
                                             ? "PROPS_FLASH3"
                                             : "PROPS_FLASH2W";
                SCOPED_TRACE(type + ", " + basis + ", VF = " + std::to_string(vf));
                const double t = 80.0;
                const double p =
                    props::flash3_tv(stream_start::SetOf(c.feed), t, vf, c.feed.z, *c.split)
                        .value()
                        .p;
                test_support::OpenedSheet s;
                s.Ok(s->Add(type, "F"));
                s.Ok(s->SetComponents("F", c.feed.components));
                s.Ok(s->SetText("F.FLASHBASIS", basis));
                s.Ok(s->Build());
                s.Fix("F.T", t);
                for (size_t i = 0; i < c.feed.z.size(); ++i)
                    s.Fix("F.Z." + c.feed.components[i], c.feed.z[i]);
                s.Fix("F.VFR", vf);
                s.Ok(s->SetSpec("F.P", RK_FREE));
                s.Ok(s->Build());
                const sim::SolveReport report = s->Solve();
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_NEAR(Value(*s, "F.P"), p, 1e-8 * p);
                auto* flash = dynamic_cast<RK_EquilibriumModel*>(s->Find("F"));
                ASSERT_NE(flash, nullptr);
                EXPECT_EQ(flash->Given(), EquilibriumGiven::kTemperatureVapourFraction);
                EXPECT_EQ(flash->DisagreementWithRoutine(), "");
                s.Set("F.P", p * (vf > 0.0 ? 0.9 : 1.1));
                const std::string why = flash->DisagreementWithRoutine();
                char expected[48];
                std::snprintf(expected, sizeof expected, "where the flash routine gives P = %.6g",
                              p);
                EXPECT_NE(why.find(expected), std::string::npos) << why;
                EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
            }
}

// A converged state the routine refuses is refused in the routine's words, no longer passed as a
// state without a reference: its pressure moved to 0, the routine's flash at its temperature and
// pressure; on two phases, moved beyond the critical pressure of each component, where there is
// no bubble point, its flash of the vapour fraction given.
TEST(EquilibriumGivenCheck, AStateTheRoutineRefusesIsRefusedInItsWords) {
    constexpr double kAboveCritical = 300.0;
    for (const Configuration& c : kConfigurations)
        for (const double p : {0.0, kAboveCritical}) {
            if (p > 0.0 && c.split) continue;
            SCOPED_TRACE(std::string(c.feed.phases) + " at P = " + std::to_string(p));
            const std::unique_ptr<Sheet> s = stream_start::GivenStream(c.feed, "Equation", "VFR");
            sim::Flowsheet& sheet = s->sheet;
            ASSERT_TRUE(sheet.SetValue("S.VFR", 0.0));
            for (size_t i = 0; i < c.feed.components.size(); ++i)
                ASSERT_TRUE(sheet.SetValue("S.ZR." + c.feed.components[i], c.feed.z[i]));
            const sim::SolveReport report = sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            const double t = Value(sheet, "S.T");
            const props::ComponentSet set = stream_start::SetOf(c.feed);
            const std::string words =
                p == 0.0 ? (c.split ? props::flash3_tp(set, t, p, c.feed.z, *c.split).message()
                                    : props::flash_tp(set, t, p, c.feed.z).message())
                         : props::flash_pv(set, p, 0.0, c.feed.z).message();
            ASSERT_FALSE(words.empty());
            auto* flash = dynamic_cast<RK_EquilibriumModel*>(sheet.Find(c.flash));
            ASSERT_NE(flash, nullptr);
            ASSERT_TRUE(sheet.SetValue(std::string(c.flash) + ".P", p));
            const std::string why = flash->DisagreementWithRoutine();
            EXPECT_NE(why.find(p == 0.0 ? "where the flash routine refuses it"
                                        : "where the flash routine refuses the vapour fraction of "
                                          "0 at P = 300"),
                      std::string::npos)
                << why;
            EXPECT_NE(why.find(words), std::string::npos) << why;
        }
}

} // namespace equilibrium_given_check
