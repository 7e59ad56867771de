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

// Stream "S" of `components` by mole fractions on "Procedure" at 1 atm, given `given` = `value` in
// place of its temperature, built.
void BuildOnProcedure(sim::Flowsheet& sheet, const std::vector<std::string>& components,
                      const char* given, double value) {
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("S", components)) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "Procedure")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac")) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("S.P", kAtmosphere) && sheet.SetSpec("S.P", RK_FIXED));
    ASSERT_TRUE(sheet.SetSpec(given, RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
    ASSERT_TRUE(sheet.SetValue(given, value)) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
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
                BuildOnProcedure(sheet, {component}, given, vf);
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

// The rows of one component follow the feed, not the component list: water beside methanol at
// zero, or at a trace of 1e-9 (whose bubble and dew points lie 5e-8 K apart), takes them, and a
// composition moved between one and two components present without a rebuild takes the rows of
// each in turn. Each state is the routine's P-VF flash of the composition, called directly.
TEST(MaterialStreamProcedure, OneComponentBesideZerosOrATraceFollowsItsFeed) {
    const std::vector<std::string> names{"METHANOL", "WATER"};
    const props::ComponentSet set =
        props::ComponentSet::resolve(std::vector<std::string_view>{"METHANOL", "WATER"}).value();
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
    BuildOnProcedure(sheet, names, "S.VFR", 0.5);
    for (const double methanol : {0.0, 0.1, 0.0, 1e-9}) {
        SCOPED_TRACE("methanol " + std::to_string(methanol));
        const std::vector<double> z{methanol, 1.0 - methanol};
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("S.ZR." + names[i], z[i])) << sheet.Error();
        const props::TwoPhaseState routine = props::flash_pv(set, kAtmosphere, 0.5, z).value();
        const sim::SolveReport report = sheet.Solve({});
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_FALSE(report.byBlocks);
        EXPECT_LE(report.iterations, kFewSteps);
        EXPECT_NEAR(GivenValueOf(sheet, "S.T"), routine.t, 1e-6);
        EXPECT_NEAR(GivenValueOf(sheet, "S.VF"), 0.5, 1e-9);
        EXPECT_NEAR(GivenValueOf(sheet, "S.Y.WATER"), routine.y[1], 1e-6);
        EXPECT_NEAR(GivenValueOf(sheet, "S.X.WATER"), routine.x[1], 1e-6);
    }
}

// Water beside a 1e-9 trace of methanol takes the rows of one component, both phases the feed:
// both phase factors stand at 0 where it is split, so both factor rows must meet 0 at one
// temperature, to a solve tolerance of 1e-12 too (the sums z / K and K z alone would reach 1 some
// 9e-10 apart), fresh and re-solved after a move of its vapour fraction.
TEST(MaterialStreamProcedure, OneComponentBesideATraceSolvesToATightTolerance) {
    const std::vector<std::string> names{"METHANOL", "WATER"};
    const props::ComponentSet set =
        props::ComponentSet::resolve(std::vector<std::string_view>{"METHANOL", "WATER"}).value();
    const std::vector<double> z{1e-9, 1.0 - 1e-9};
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
    BuildOnProcedure(sheet, names, "S.VFR", 0.2);
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("S.ZR." + names[i], z[i])) << sheet.Error();
    for (const double vf : {0.2, 0.5}) {
        SCOPED_TRACE("vapour fraction " + std::to_string(vf));
        ASSERT_TRUE(sheet.SetValue("S.VFR", vf)) << sheet.Error();
        const props::TwoPhaseState routine = props::flash_pv(set, kAtmosphere, vf, z).value();
        const sim::SolveReport report = sheet.Solve({.tolerance = 1e-12});
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_FALSE(report.byBlocks);
        EXPECT_LE(report.iterations, kFewSteps);
        EXPECT_NEAR(GivenValueOf(sheet, "S.T"), routine.t, 1e-6);
        EXPECT_NEAR(GivenValueOf(sheet, "S.VF"), vf, 1e-12);
    }
}

// One component beside traces on "Procedure", given a vapour fraction of 0.5: the traces part
// between the phases by their K-values, each component's share of the vapour (its flow there over
// its feed) the routine's P-VF flash's, called directly, within 1e-6, from the library's defaults
// in a few steps. Both phases held at the feed's composition put half of each trace in the vapour
// where the routine puts 0.99999 of the n-hexane beside water; at 1e-9 the T-P flash's vapour
// fraction, rising from 0.26 to 1 within 1e-7 K, left its row no state to close on.
TEST(MaterialStreamProcedure, OneComponentBesideTracesPartsThemByTheirKValues) {
    struct Traced {
        std::vector<std::string> names;
        double trace;
    };
    const Traced cases[] = {{{"WATER", "N-HEXANE", "TOLUENE"}, 1e-15},
                            {{"WATER", "N-HEXANE", "TOLUENE"}, 1e-9},
                            {{"N-HEXANE", "WATER", "TOLUENE"}, 1e-15}};
    for (const Traced& c : cases) {
        SCOPED_TRACE(c.names[0] + " beside traces of " + std::to_string(c.trace));
        const std::vector<double> z{1.0 - 2.0 * c.trace, c.trace, c.trace};
        const std::vector<std::string_view> views(c.names.begin(), c.names.end());
        const props::ComponentSet set = props::ComponentSet::resolve(views).value();
        const props::TwoPhaseState routine = props::flash_pv(set, kAtmosphere, 0.5, z).value();
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        BuildOnProcedure(sheet, c.names, "S.VFR", 0.5);
        for (size_t i = 0; i < z.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("S.ZR." + c.names[i], z[i])) << sheet.Error();
        const sim::SolveReport report = sheet.Solve({});
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_FALSE(report.byBlocks);
        EXPECT_LE(report.iterations, kFewSteps);
        EXPECT_NEAR(GivenValueOf(sheet, "S.T"), routine.t, 1e-6);
        for (size_t i = 0; i < z.size(); ++i)
            EXPECT_NEAR(0.5 * GivenValueOf(sheet, "S.Y." + c.names[i]) / z[i],
                        0.5 * routine.y[i] / z[i], 1e-6)
                << c.names[i];
    }
}

} // namespace
