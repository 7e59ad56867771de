// On the driver: a heavy component beside a cold gas on "Procedure", given T. The vapour holds
// the heavy component at K times its liquid fraction, and the liquid's closure row divides that
// by K. Where K is a trace (1e-9 to 1e-11) the state must solve to the routine's T-P flash,
// called directly, fresh and re-solved after a move of T, within the sweep's step limits; where
// the routine's K lies below the K-value type's lower bound (1e-14), which the model's K cannot
// hold, the solve is refused, naming the K-value and the bound.
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "support/solved_within.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trace_k_value {
namespace {

constexpr long kFreshSteps = 10, kMovedSteps = 5;
// The K-value type's lower bound.
constexpr double kLowestK = 1e-14;

double ValueOf(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

struct Case {
    std::vector<std::string> components; // the gas first
    double p;                            // bar
    double t;                            // degC
    double from;                         // the temperature moved from, or NaN: fresh
};

const std::vector<double> kFeed{0.5, 0.5};

props::ComponentSet SetOf(const Case& c) {
    const std::vector<std::string_view> names(c.components.begin(), c.components.end());
    return props::ComponentSet::resolve(names).value();
}

// Stream "S" of the case on "Procedure" at `t`, built with its feed.
struct Stream {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};

    Stream(const Case& c, double t) {
        EXPECT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
        EXPECT_TRUE(sheet.SetComponents("S", c.components)) << sheet.Error();
        EXPECT_TRUE(sheet.SetText("S.FLASHBASIS", "Procedure")) << sheet.Error();
        EXPECT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac")) << sheet.Error();
        EXPECT_TRUE(sheet.SetValue("S.P", c.p) && sheet.SetSpec("S.P", RK_FIXED));
        EXPECT_TRUE(sheet.SetValue("S.FR", 100.0));
        EXPECT_TRUE(sheet.SetValue("S.T", t) && sheet.Build()) << sheet.Error();
        for (size_t i = 0; i < kFeed.size(); ++i)
            EXPECT_TRUE(sheet.SetValue("S.ZR." + c.components[i], kFeed[i]));
    }
};

TEST(MaterialStreamProcedureTraceK, AHeavyComponentBesideAColdGasSolvesToTheRoutinesSplit) {
    const double fresh = std::nan("");
    const Case cases[] = {
        {{"HYDROGEN", "N-HEPTANE"}, 0.1, -136.0, fresh},
        {{"HYDROGEN", "N-HEPTANE"}, 0.1, -136.0, -126.0},
        {{"OXYGEN", "N-HEXANE"}, 10.0, -140.27, fresh},
        {{"OXYGEN", "N-HEXANE"}, 10.0, -140.27, -130.27},
    };
    for (const Case& c : cases) {
        const bool moved = !std::isnan(c.from);
        SCOPED_TRACE(c.components[1] + " at " + std::to_string(c.t) + (moved ? ", moved" : ""));
        const props::TwoPhaseState routine = props::flash_tp(SetOf(c), c.t, c.p, kFeed).value();
        // The heavy component's K-value is a trace, above the type's bound.
        ASSERT_LT(routine.y[1] / routine.x[1], 1e-8);
        ASSERT_GT(routine.y[1] / routine.x[1], kLowestK);
        Stream s(c, moved ? c.from : c.t);
        sim::Flowsheet& sheet = s.sheet;
        if (moved) {
            const sim::SolveReport first = sheet.Solve({});
            ASSERT_TRUE(first.converged) << first.message;
            ASSERT_TRUE(sheet.SetValue("S.T", c.t));
        }
        ASSERT_TRUE(SolvedWithin(sheet, moved ? kMovedSteps : kFreshSteps));
        EXPECT_NEAR(ValueOf(sheet, "S.VF"), routine.vf, 1e-9);
        for (size_t i = 0; i < kFeed.size(); ++i) {
            const std::string& name = c.components[i];
            const double y = ValueOf(sheet, "S.PFLASH2.1.Y." + name);
            EXPECT_NEAR(y, routine.y[i], 1e-9 * routine.y[i]) << name;
            EXPECT_NEAR(ValueOf(sheet, "S.PFLASH2.1.X." + name), routine.x[i], 1e-9) << name;
        }
        // Both phases present, the liquid's factor is 0: the wide vapour fraction is the phase
        // fraction.
        EXPECT_NEAR(ValueOf(sheet, "S.PFLASH2.1.LFACTOR"), 0.0, 1e-9);
        EXPECT_NEAR(ValueOf(sheet, "S.PFLASH2.1.VFR"), routine.vf, 1e-9);
    }
}

TEST(MaterialStreamProcedureTraceK, AKValueBelowItsTypesBoundIsRefusedNamingIt) {
    const Case cases[] = {
        {{"METHANE", "WATER"}, 0.1, -180.98, 0.0},
        {{"OXYGEN", "WATER"}, 1.0, -180.549, 0.0},
        {{"OXYGEN", "TOLUENE"}, 1.0, -175.401, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components[1] + " beside " + c.components[0]);
        const props::TwoPhaseState routine = props::flash_tp(SetOf(c), c.t, c.p, kFeed).value();
        const std::vector<double> lnK = props::ln_k_values(SetOf(c), c.t, c.p, routine.x).value;
        ASSERT_LT(std::exp(lnK[1]), kLowestK);
        Stream s(c, c.t);
        const sim::SolveReport report = s.sheet.Solve({});
        EXPECT_FALSE(report.converged);
        EXPECT_EQ(report.iterations, 0);
        EXPECT_EQ(report.message.rfind("S.PFLASH2.1: K." + c.components[1] +
                                           ": the flash routine gives a K-value of ",
                                       0),
                  0u)
            << report.message;
        EXPECT_NE(report.message.find("below its lower bound 1e-14"), std::string::npos)
            << report.message;
    }
}

// The free-water flash on "Procedure" takes liquid 1's factor as its shortfall against the vapour
// by K1 too: toluene beside oxygen and water at -175 degC, its K1 below the bound, is refused.
TEST(MaterialStreamProcedureTraceK, AFreeWaterStreamsK1BelowItsTypesBoundIsRefusedNamingIt) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
    const std::vector<std::string> components{"OXYGEN", "TOLUENE", "WATER"};
    const std::vector<double> z{0.4, 0.4, 0.2};
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("S", components)) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.VALIDPHASES", "Vapor-Liquid-FreeWater")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "Procedure")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac")) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("S.P", 1.0) && sheet.SetSpec("S.P", RK_FIXED));
    ASSERT_TRUE(sheet.SetValue("S.FR", 100.0));
    ASSERT_TRUE(sheet.SetValue("S.T", -175.4) && sheet.Build()) << sheet.Error();
    for (size_t i = 0; i < z.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("S.ZR." + components[i], z[i]));
    const sim::SolveReport report = sheet.Solve({});
    EXPECT_FALSE(report.converged);
    EXPECT_EQ(
        report.message.rfind("S.PFLASH2W.1: K1.TOLUENE: the flash routine gives a K-value of ", 0),
        0u)
        << report.message;
    EXPECT_NE(report.message.find("below its lower bound 1e-14"), std::string::npos)
        << report.message;
}

} // namespace
} // namespace trace_k_value
