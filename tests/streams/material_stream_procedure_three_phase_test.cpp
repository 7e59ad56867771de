// On the driver: water and one hydrocarbon on "Procedure" with three phases admitted. Two
// components in three phases coexist at one temperature for a given pressure, over a range of
// vapour fractions, where the T-P flash routine's vapour fraction steps from 0 to the vapour's
// share: given a vapour fraction within that range (its bubble point, 0, included) the stream must
// reach the routine's P-VF flash (that temperature, the liquids split by the component balance),
// and given a temperature on either side of it the routine's T-P flash, from the library's
// defaults in a few steps. The rows that meet it follow the feed, not the component list: beside
// a third component at zero or at a trace (whose three phases coexist over some 1e-8 K) the feed
// takes them too.
#include "props/three_phase_flash.h"
#include "sim/flowsheet.h"
#include "support/solved_within.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedure_three_phase {
namespace {

constexpr double kPressure = 1.0; // bar
constexpr long kFewSteps = 5;
const std::vector<double> kFeed = {0.5, 0.5};

double ValueOf(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

struct Configuration {
    const char* phases;
    props::SecondLiquid second;
};
constexpr Configuration kConfigurations[] = {
    {"Vapor-Liquid-FreeWater", props::SecondLiquid::FreeWater},
    {"Vapor-Liquid-Liquid", props::SecondLiquid::Density},
};

// Solves `sheet` from where it stands, in a few Newton steps, to the temperature and vapour
// fraction of `routine`.
void SolveToTheRoutinesTemperature(sim::Flowsheet& sheet, const props::ThreePhaseState& routine) {
    ASSERT_TRUE(SolvedWithin(sheet, kFewSteps));
    EXPECT_NEAR(ValueOf(sheet, "S.T"), routine.t, 1e-6);
    EXPECT_NEAR(ValueOf(sheet, "S.VF"), routine.vf, 1e-7);
}

// Heptane and water 1:1 at 1 bar on "Procedure", `given` fixed at `value`, solved from the
// library's defaults (or, `from` given, solved there first and re-solved without a rebuild);
// the state must be `routine`'s (the liquids in either order).
void ExpectTheRoutinesState(const Configuration& c, const char* given, double value,
                            const props::ThreePhaseState& routine, bool sensor = false,
                            std::optional<double> from = std::nullopt) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("S", {"HEPTANE", "WATER"})) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.VALIDPHASES", c.phases)) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "Procedure")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac")) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("S.P", kPressure) && sheet.SetSpec("S.P", RK_FIXED));
    ASSERT_TRUE(sheet.SetValue("S.FR", 100.0)) << sheet.Error();
    if (sensor) {
        ASSERT_TRUE(sheet.SetText("S.SENSORACTIVE", "Yes") && sheet.Build()) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.SSENSOR.1.CALCPHASEPROPS", "Yes")) << sheet.Error();
    }
    if (std::string(given) != "S.T") {
        ASSERT_TRUE(sheet.SetSpec(given, RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
    }
    ASSERT_TRUE(sheet.SetValue(given, from.value_or(value))) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("S.ZR.HEPTANE", kFeed[0]) && sheet.SetValue("S.ZR.WATER", kFeed[1]));
    if (from) {
        const sim::SolveReport first = sheet.Solve({});
        ASSERT_TRUE(first.converged) << first.message;
        ASSERT_TRUE(sheet.SetValue(given, value)) << sheet.Error();
    }
    ASSERT_NO_FATAL_FAILURE(SolveToTheRoutinesTemperature(sheet, routine));
    const double lf1 = ValueOf(sheet, "S.LF1"), lf2 = ValueOf(sheet, "S.LF2");
    EXPECT_NEAR(std::min(lf1, lf2), std::min(routine.lf1(), routine.lf2), 1e-7);
    EXPECT_NEAR(std::max(lf1, lf2), std::max(routine.lf1(), routine.lf2), 1e-7);
    EXPECT_NEAR(ValueOf(sheet, "S.H"), routine.enthalpy(), 1e-9);
}

TEST(MaterialStreamProcedure,
     WaterAndAHydrocarbonGivenAVapourFractionMeetTheirThreePhaseTemperature) {
    const std::vector<std::string_view> names{"HEPTANE", "WATER"};
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    for (const Configuration& c : kConfigurations) {
        const props::LiquidSplit split{c.second, {}};
        double threePhase = std::nan("");
        for (const double vf : {0.0, 0.2, 0.5, 0.8}) {
            SCOPED_TRACE(std::string(c.phases) + ", VF = " + std::to_string(vf));
            const props::ThreePhaseState routine =
                props::flash3_pv(set, kPressure, vf, kFeed, split).value();
            // Within the range all three phases coexist at one temperature, and the phases hold
            // the feed: the liquids' split is the component balance's.
            ASSERT_GT(routine.lf1(), 0.0);
            ASSERT_GT(routine.lf2, 0.0);
            if (std::isnan(threePhase)) threePhase = routine.t;
            EXPECT_NEAR(routine.t, threePhase, 1e-9);
            for (size_t i = 0; i < kFeed.size(); ++i)
                EXPECT_NEAR(routine.vf * routine.y[i] + routine.lf1() * routine.x1[i] +
                                routine.lf2 * routine.x2[i],
                            kFeed[i], 1e-9);
            ExpectTheRoutinesState(c, "S.VFR", vf, routine);
        }
    }
}

TEST(MaterialStreamProcedure, WaterAndAHydrocarbonGivenATemperatureMeetTheRoutinesSplit) {
    const std::vector<std::string_view> names{"HEPTANE", "WATER"};
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    for (const Configuration& c : kConfigurations)
        for (const double t : {25.0, 81.0, 120.0}) {
            SCOPED_TRACE(std::string(c.phases) + ", T = " + std::to_string(t));
            const props::LiquidSplit split{c.second, {}};
            ExpectTheRoutinesState(c, "S.T", t,
                                   props::flash3_tp(set, t, kPressure, kFeed, split).value());
        }
}

// At the dew point, where the free water forms, given molar or by mass, fresh, with the sensor's
// phase properties on, and re-solved from a vapour fraction within the three-phase range: the
// start holds the organic liquid, absent there, at the routine's normalised composition, as the
// flash's rows give it (unnormalised, the first step left the dew point and the iteration met
// the turn of the free water's shortfall, where the step was singular); the free water's factor
// is its shortfall by its K-values, which start at the routine's there.
TEST(MaterialStreamProcedure, WaterAndAHydrocarbonMeetTheirDewPoint) {
    const std::vector<std::string_view> names{"HEPTANE", "WATER"};
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    const Configuration& c = kConfigurations[0];
    const props::ThreePhaseState routine =
        props::flash3_pv(set, kPressure, 1.0, kFeed, {c.second, {}}).value();
    const struct {
        const char* given;
        bool sensor;
        std::optional<double> from;
    } kCases[] = {
        {"S.VFR", false, std::nullopt}, {"S.VFR", true, std::nullopt},   {"S.VFR", false, 0.5},
        {"S.VFR", false, 0.9},          {"S.VFMR", false, std::nullopt}, {"S.VFMR", false, 0.5},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(std::string(k.given) + (k.sensor ? " with the sensor" : "") +
                     (k.from ? " from " + std::to_string(*k.from) : ""));
        ExpectTheRoutinesState(c, k.given, 1.0, routine, k.sensor, k.from);
    }
}

// Heptane and water beside toluene at zero or at a trace, and with toluene 0.1 (three phases over
// 2 K, where the T-P flash meets the vapour fraction), in turn without a rebuild: each state the
// routine's P-VF flash of the composition, called directly.
TEST(MaterialStreamProcedure, AThirdComponentAtZeroOrATraceTakesTheRowsOfTwo) {
    const std::vector<std::string> names{"HEPTANE", "WATER", "TOLUENE"};
    const props::ComponentSet set =
        props::ComponentSet::resolve(std::vector<std::string_view>{"HEPTANE", "WATER", "TOLUENE"})
            .value();
    struct Move {
        double toluene, vf;
    };
    for (const Configuration& c : kConfigurations) {
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("S", names)) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.VALIDPHASES", c.phases)) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "Procedure")) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.P", kPressure) && sheet.SetSpec("S.P", RK_FIXED));
        ASSERT_TRUE(sheet.SetSpec("S.VFR", RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        for (const Move& m : {Move{1e-9, 0.2}, Move{1e-9, 0.5}, Move{0.0, 0.2}, Move{0.1, 0.5},
                              Move{0.0, 0.5}, Move{1e-9, 0.2}}) {
            SCOPED_TRACE(std::string(c.phases) + ", toluene " + std::to_string(m.toluene) +
                         ", VF " + std::to_string(m.vf));
            const std::vector<double> z{0.5 - m.toluene, 0.5, m.toluene};
            for (size_t i = 0; i < names.size(); ++i)
                ASSERT_TRUE(sheet.SetValue("S.ZR." + names[i], z[i])) << sheet.Error();
            ASSERT_TRUE(sheet.SetValue("S.VFR", m.vf)) << sheet.Error();
            const props::ThreePhaseState routine =
                props::flash3_pv(set, kPressure, m.vf, z, {c.second, {}}).value();
            ASSERT_NO_FATAL_FAILURE(SolveToTheRoutinesTemperature(sheet, routine));
            EXPECT_NEAR(ValueOf(sheet, "S.H"), routine.enthalpy(), 1e-9);
            for (size_t i = 0; i < names.size(); ++i)
                EXPECT_NEAR(ValueOf(sheet, "S.Y." + names[i]), routine.y[i], 1e-6);
        }
    }
}

} // namespace
} // namespace procedure_three_phase
