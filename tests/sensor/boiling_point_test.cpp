// On the driver: a stream whose feed boils at one temperature (one component, or water with a
// 1e-9 trace of methanol, which boils over some 5e-8 K) given its bubble or dew point, with its
// sensor computing the phase properties. The sensor's own flash is the routine's P-H flash of the
// stream's enthalpy.
//
// On "SmoothEquation" the smooth rows hold a vanishing phase of some 5e-4 with the enthalpy that
// goes with it; the sensor's flash then meets the component's boiling point, where the enthalpy
// fixes the vapour fraction, and the check after the solve takes that state as the routine's.
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"

#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr double kP = 1.01325;

double ValueOf(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

// A flowsheet with the simulation's globals of its own.
struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

// Stream "S" of `components` at `z`, 1 atm and 100 kmol/h on `basis`, with its sensor computing
// the phase properties, built from the library's defaults given the vapour fraction `from` and
// solved; then, where `vf` differs, given `vf` and solved again without a rebuild. The last
// solve's report goes to `report`.
std::unique_ptr<Sheet> SolvedAtVapourFraction(const std::vector<std::string>& components,
                                              const std::vector<double>& z, const char* basis,
                                              double vf, sim::SolveReport& report, double from) {
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    EXPECT_TRUE(sheet.Add("MATERIALSTREAM", "S"));
    EXPECT_TRUE(sheet.SetComponents("S", components));
    EXPECT_TRUE(sheet.SetText("S.FLASHBASIS", basis));
    EXPECT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac"));
    EXPECT_TRUE(sheet.SetValue("S.P", kP));
    EXPECT_TRUE(sheet.SetSpec("S.P", RK_FIXED));
    EXPECT_TRUE(sheet.SetValue("S.FR", 100));
    EXPECT_TRUE(sheet.SetText("S.SENSORACTIVE", "Yes"));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    EXPECT_TRUE(sheet.SetText("S.SSENSOR.1.CALCPHASEPROPS", "Yes"));
    EXPECT_TRUE(sheet.SetSpec("S.VFR", RK_FIXED));
    EXPECT_TRUE(sheet.SetSpec("S.T", RK_FREE));
    EXPECT_TRUE(sheet.SetValue("S.VFR", from));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    for (size_t i = 0; i < components.size(); ++i)
        EXPECT_TRUE(sheet.SetValue("S.ZR." + components[i], z[i]));
    report = sheet.Solve();
    if (from != vf && report.converged) {
        EXPECT_TRUE(sheet.SetValue("S.VFR", vf));
        report = sheet.Solve();
    }
    return s;
}

props::ComponentSet SetOf(const std::vector<std::string>& components) {
    return props::ComponentSet::resolve(
               std::vector<std::string_view>(components.begin(), components.end()))
        .value();
}

TEST(SensorAtABoilingPoint, ItsFlashSplitsThePureComponentByTheStreamsEnthalpy) {
    for (const auto& [component, vf] :
         {std::pair{"WATER", 0.0}, {"BENZENE", 0.0}, {"WATER", 1.0}, {"BENZENE", 1.0}}) {
        SCOPED_TRACE(std::string(component) + " at " + std::to_string(vf));
        sim::SolveReport report;
        const auto s = SolvedAtVapourFraction({component}, {1.0}, "SmoothEquation", vf, report, vf);
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        EXPECT_FALSE(report.byBlocks);
        const sim::Flowsheet& sheet = s->sheet;

        // The routine, called directly: the boiling point, and the phases' enthalpies there.
        const auto set = SetOf({component});
        const std::vector<double> z{1.0};
        const double tb = props::flash_pv(set, kP, 0.0, z).value().t;
        const double hl = props::liquid_enthalpy(set, tb, kP, z).value;
        const double hv = props::vapour_enthalpy(set, tb, kP, z).value;
        const double h = ValueOf(sheet, "S.H");
        ASSERT_GT(h, hl);
        ASSERT_LT(h, hv);
        EXPECT_NEAR(ValueOf(sheet, "S.SSENSOR.1.T"), tb, 1e-6);
        EXPECT_NEAR(ValueOf(sheet, "S.SSENSOR.1.VF"), (h - hl) / (hv - hl), 1e-7);
        EXPECT_NEAR(ValueOf(sheet, "S.SSENSOR.1.HV"), hv, 1e-9);
        EXPECT_NEAR(ValueOf(sheet, "S.SSENSOR.1.HL"), hl, 1e-9);
    }
}

// Every basis that takes a vapour fraction, at the bubble and the dew point of a feed that boils
// at one temperature, fresh and re-solved from a vapour fraction of 0.5: the stream stands at the
// routine's P-VF flash of the feed, and the sensor at the routine's P-H flash of the stream's
// enthalpy. The sensor's flash holds its absent phase's factor at 0 only by the phase-factor
// row's slope at the corner, which a Newton step's rounding once lifted it off, the Jacobian then
// singular: the trace's dew point stalled on "Procedure" and failed on "Equation".
TEST(SensorAtABoilingPoint, EachBasisSolvesTheFeedsBubbleAndDewPointsToTheRoutinesStates) {
    struct Feed {
        std::vector<std::string> components;
        std::vector<double> z;
    };
    const Feed kFeeds[] = {{{"WATER"}, {1.0}}, {{"METHANOL", "WATER"}, {1e-9, 1.0 - 1e-9}}};
    for (const Feed& feed : kFeeds)
        for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePV"})
            for (const double vf : {0.0, 1.0})
                for (const double from : {vf, 0.5}) {
                    SCOPED_TRACE(feed.components.front() + " of " +
                                 std::to_string(feed.components.size()) + " on " + basis +
                                 " from " + std::to_string(from) + " to " + std::to_string(vf));
                    sim::SolveReport report;
                    const auto s =
                        SolvedAtVapourFraction(feed.components, feed.z, basis, vf, report, from);
                    ASSERT_TRUE(report.converged) << report.message;
                    EXPECT_LE(report.iterations, from == vf ? 10 : 5);
                    EXPECT_FALSE(report.byBlocks);
                    const sim::Flowsheet& sheet = s->sheet;

                    const auto set = SetOf(feed.components);
                    const props::TwoPhaseState boiling =
                        props::flash_pv(set, kP, vf, feed.z).value();
                    // The smooth rows move a boundary by up to some 0.03 K.
                    const double tolT = basis == std::string("SmoothEquation") ? 0.05 : 1e-6;
                    EXPECT_NEAR(ValueOf(sheet, "S.T"), boiling.t, tolT);
                    const double h = ValueOf(sheet, "S.H");
                    const props::TwoPhaseState sensed = props::flash_ph(set, kP, h, feed.z).value();
                    EXPECT_NEAR(ValueOf(sheet, "S.SSENSOR.1.T"), sensed.t, 1e-6);
                    EXPECT_NEAR(ValueOf(sheet, "S.SSENSOR.1.VF"), sensed.vf, 1e-6);
                    EXPECT_NEAR(ValueOf(sheet, "S.SSENSOR.1.HV"), sensed.hv, 1e-9);
                    EXPECT_NEAR(ValueOf(sheet, "S.SSENSOR.1.HL"), sensed.hl, 1e-9);
                }
}

} // namespace
