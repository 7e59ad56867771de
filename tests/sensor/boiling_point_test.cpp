// On the driver: a stream of one component given its bubble or dew point on "SmoothEquation",
// with its sensor computing the phase properties. The smooth rows hold a vanishing phase of some
// 5e-4 with the enthalpy that goes with it; the sensor's own flash, the routine's P-H flash of that
// enthalpy, then meets the component's boiling point, where the enthalpy fixes the vapour
// fraction, and the check after the solve takes that state as the routine's.
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"

#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

double ValueOf(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

TEST(SensorAtABoilingPoint, ItsFlashSplitsThePureComponentByTheStreamsEnthalpy) {
    constexpr double kP = 1.01325;
    for (const auto& [component, vf] :
         {std::pair{"WATER", 0.0}, {"BENZENE", 0.0}, {"WATER", 1.0}, {"BENZENE", 1.0}}) {
        SCOPED_TRACE(std::string(component) + " at " + std::to_string(vf));
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S"));
        ASSERT_TRUE(sheet.SetComponents("S", {component}));
        ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "SmoothEquation"));
        ASSERT_TRUE(sheet.SetValue("S.P", kP));
        ASSERT_TRUE(sheet.SetSpec("S.P", RK_FIXED));
        ASSERT_TRUE(sheet.SetText("S.SENSORACTIVE", "Yes"));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.SSENSOR.1.CALCPHASEPROPS", "Yes"));
        ASSERT_TRUE(sheet.SetSpec("S.VFR", RK_FIXED));
        ASSERT_TRUE(sheet.SetSpec("S.T", RK_FREE));
        ASSERT_TRUE(sheet.SetValue("S.VFR", vf));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        EXPECT_FALSE(report.byBlocks);

        // The routine, called directly: the boiling point, and the phases' enthalpies there.
        const auto set =
            props::ComponentSet::resolve(std::vector<std::string_view>{component}).value();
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

} // namespace
