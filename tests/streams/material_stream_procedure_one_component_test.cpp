// On the driver: one component given its vapour fraction on "Procedure". The T-P flash routine
// puts it in one phase on either side of its boiling point, so T and P cannot fix its split: the
// stream must reach the boiling point the routine's P-VF flash gives, at the fraction given, its
// enthalpy the phases' shares of the routine's phase enthalpies there, from the library's
// defaults in a few steps.
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kAtmosphere = 1.01325; // bar
constexpr long kFewSteps = 5;

double GivenValueOf(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

TEST(MaterialStreamProcedure, OneComponentGivenAVapourFractionMeetsItsBoilingPoint) {
    for (const char* component : {"WATER", "BENZENE"}) {
        const std::vector<std::string_view> names{component};
        const props::ComponentSet set = props::ComponentSet::resolve(names).value();
        for (const char* given : {"S.VFR", "S.VFMR"})
            for (const double vf : {0.0, 0.3, 0.5, 1.0}) {
                SCOPED_TRACE(std::string(component) + ", " + given + " = " + std::to_string(vf));
                const props::TwoPhaseState routine =
                    props::flash_pv(set, kAtmosphere, vf, std::vector<double>{1.0}).value();
                sim::Library library{TOLVANE_LIBRARY_PATH};
                RK_GlobalRegistry globals;
                sim::Flowsheet sheet{&library};
                ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
                ASSERT_TRUE(sheet.SetComponents("S", {component})) << sheet.Error();
                ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "Procedure")) << sheet.Error();
                ASSERT_TRUE(sheet.SetValue("S.P", kAtmosphere) && sheet.SetSpec("S.P", RK_FIXED));
                ASSERT_TRUE(sheet.SetSpec(given, RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
                ASSERT_TRUE(sheet.SetValue(given, vf)) << sheet.Error();
                ASSERT_TRUE(sheet.Build()) << sheet.Error();
                const sim::SolveReport report = sheet.Solve({});
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_FALSE(report.byBlocks);
                EXPECT_LE(report.iterations, kFewSteps);
                EXPECT_NEAR(GivenValueOf(sheet, "S.T"), routine.t, 1e-6);
                EXPECT_NEAR(GivenValueOf(sheet, "S.VF"), vf, 1e-9);
                EXPECT_NEAR(GivenValueOf(sheet, "S.H"), vf * routine.hv + (1.0 - vf) * routine.hl,
                            1e-9);
            }
    }
}

} // namespace
