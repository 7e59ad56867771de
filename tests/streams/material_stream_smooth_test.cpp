// On the driver: a pure component on "SmoothEquation" given a temperature just above its boiling
// point. The smooth rows hold each phase's fraction times its factor at a quarter of the
// smoothing tolerance e; the vapour's factor closes it (y = 1 - FV) and the liquid's is then
// FL = 1 - (1 - FV) P / Psat whatever the split: the liquid stands near e / (4 (1 - P / Psat)),
// beyond the square root of e within some hundredths of a kelvin of the boiling point, and the
// check accepts it.
#include "props/pure_component.h"
#include "props/two_phase_flash.h"
#include "props/units.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kSmoothP = 1.01325;      // bar
constexpr double kSmoothTolerance = 1e-6; // the flash models' default FLASHSMOOTHTOL

double SmoothValueOf(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

TEST(MaterialStreamSmooth, APureComponentBesideItsBoilingPointHoldsTheSmoothedLiquid) {
    const std::vector<std::string_view> names{"BENZENE"};
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    const std::vector<double> z{1.0};
    const double boiling = props::flash_pv(set, kSmoothP, 1.0, z).value().t;
    for (const double above : {2e-4, 1e-3, 1e-2}) {
        const double t = boiling + above;
        SCOPED_TRACE(std::to_string(above) + " K above the boiling point");
        const double psat = std::exp(props::ln_vapour_pressure(set[0], props::to_kelvin(t)).value);
        double vf = 1.0, lf = 0.0;
        for (int i = 0; i < 50; ++i) {
            const double fv = kSmoothTolerance / (4.0 * vf);
            lf = kSmoothTolerance / (4.0 * (1.0 - (1.0 - fv) * kSmoothP / psat));
            vf = 1.0 - lf;
        }
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("S", {"BENZENE"})) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "SmoothEquation")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.P", kSmoothP) && sheet.SetSpec("S.P", RK_FIXED));
        ASSERT_TRUE(sheet.SetValue("S.T", t)) << sheet.Error();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const sim::SolveReport report = sheet.Solve({});
        ASSERT_TRUE(report.converged) << report.message;
        const double liquid = 1.0 - SmoothValueOf(sheet, "S.VF");
        EXPECT_NEAR(liquid, lf, 1e-6 * lf + 1e-9);
    }
}

} // namespace
