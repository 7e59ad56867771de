// A trace's balance after a solve: the steps' rounding reaches a trace's rows at the size of the
// other components' unknowns, so a state may meet every row within its rounding and still leave a
// trace's own balance open far beyond the largest component's, of its own flow. Nitrogen at 1e-15
// beside water at 1 bar on "Vapor-Liquid" by "SmoothEquation", given the vapour alone, converged
// with its phases holding 1.0000000066e-15 of the nitrogen: such a state is refused by the check
// after the solve, in its words. A state reported converged closes every balance, the trace's as
// the water's, to 1e-9 of its own feed, worked here from the phases by hand.
#include "flash/stream_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace trace_balance {
namespace {

using Sheet = flashtest::StreamSheet;

struct Case {
    const char* phases;
    const char* basis;
    double vf;
};

TEST(TraceBalance, AConvergedStateClosesATracesBalanceOrIsRefused) {
    const std::vector<std::string> names = {"NITROGEN", "WATER"};
    const std::vector<double> z = {1e-15, 1.0 - 1e-15};
    for (const Case& c :
         {Case{"Vapor-Liquid", "SmoothEquation", 1.0}, Case{"Vapor-Liquid", "Equation", 1.0},
          Case{"Vapor-Liquid", "Procedure", 1.0}, Case{"Vapor-Liquid", "SmoothEquation", 0.5}}) {
        SCOPED_TRACE(std::string(c.phases) + ", " + c.basis + ", VF " + std::to_string(c.vf));
        Sheet s;
        sim::Flowsheet& sheet = s.sheet;
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S") && sheet.SetComponents("S", names) &&
                    sheet.SetText("S.VALIDPHASES", c.phases) &&
                    sheet.SetText("S.FLASHBASIS", c.basis) &&
                    sheet.SetText("S.COMPBASIS", "Mole-Frac") && sheet.SetValue("S.P", 1.0) &&
                    sheet.SetSpec("S.P", RK_FIXED) && sheet.SetValue("S.FR", 100.0) &&
                    sheet.SetSpec("S.VFR", RK_FIXED) && sheet.SetSpec("S.T", RK_FREE) &&
                    sheet.SetValue("S.VFR", c.vf) && sheet.Build() &&
                    sheet.SetValue("S.ZR.NITROGEN", z[0]) && sheet.SetValue("S.ZR.WATER", z[1]))
            << sheet.Error();
        const sim::SolveReport report = sheet.Solve();
        if (!report.converged) {
            EXPECT_NE(report.message.find("its phases hold"), std::string::npos) << report.message;
            continue;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            const double held =
                s["S.VF"] * s["S.Y." + names[i]] + (1.0 - s["S.VF"]) * s["S.X." + names[i]];
            EXPECT_NEAR(held, z[i], 1e-9 * z[i]) << names[i];
        }
    }
}

} // namespace
} // namespace trace_balance
