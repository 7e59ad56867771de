// On the driver: a two-phase stream on "ProcedurePH" re-solved without a rebuild from a state of
// two phases to an enthalpy where one phase is absent (a subcooled liquid, a superheated vapour),
// with and without the sensor's phase properties. The flash by enthalpy gives the absent phase's
// fraction as 0, where a factor complementary to it would be free: the state must still be the
// routine's P-H flash, called directly, in a few steps, the absent phase's factor its shortfall.
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "support/solved_within.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace procedure_ph_absent_phase {
namespace {

constexpr long kMovedSteps = 5;
constexpr long kFreshSteps = 10;
constexpr double kAtmosphere = 1.01325;

double ValueOf(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

// Adds stream "S" of `components` on "ProcedurePH", its feed by mole fractions, at `p` fixed.
testing::AssertionResult AddStream(sim::Flowsheet& sheet,
                                   const std::vector<std::string>& components, double p) {
    if (sheet.Add("MATERIALSTREAM", "S") && sheet.SetComponents("S", components) &&
        sheet.SetText("S.FLASHBASIS", "ProcedurePH") && sheet.SetText("S.COMPBASIS", "Mole-Frac") &&
        sheet.SetValue("S.P", p) && sheet.SetSpec("S.P", RK_FIXED))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << sheet.Error();
}

struct Case {
    std::vector<std::string> components;
    std::vector<double> z;
    double p;               // bar
    double twoPhaseVf;      // the vapour fraction of the state moved from
    std::vector<double> to; // the temperatures (degC) whose enthalpies are moved to
};

TEST(MaterialStreamProcedurePH, AStateMovedToWhereAPhaseIsAbsentIsTheRoutines) {
    const Case cases[] = {
        {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.01325, 0.5, {60.0, 92.0, 99.0, 200.0}},
        {{"METHANOL", "WATER"}, {0.5, 0.5}, 1.01325, 0.5, {40.0, 95.0}},
        {{"WATER"}, {1.0}, 1.01325, 0.5, {99.0, 101.0}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> names(c.components.begin(), c.components.end());
        const props::ComponentSet set = props::ComponentSet::resolve(names).value();
        const double from = props::flash_pv(set, c.p, c.twoPhaseVf, c.z).value().enthalpy();
        for (const bool sensor : {false, true})
            for (const double t : c.to) {
                SCOPED_TRACE(c.components[0] + (sensor ? ", sensor" : "") +
                             ", to the enthalpy at " + std::to_string(t));
                const double h = props::flash_tp(set, t, c.p, c.z).value().enthalpy();
                const props::TwoPhaseState routine = props::flash_ph(set, c.p, h, c.z).value();
                sim::Library library{TOLVANE_LIBRARY_PATH};
                RK_GlobalRegistry globals;
                sim::Flowsheet sheet{&library};
                ASSERT_TRUE(AddStream(sheet, c.components, c.p));
                if (sensor) {
                    ASSERT_TRUE(sheet.SetText("S.SENSORACTIVE", "Yes") && sheet.Build());
                    ASSERT_TRUE(sheet.SetText("S.SSENSOR.1.CALCPHASEPROPS", "Yes"));
                }
                ASSERT_TRUE(sheet.SetSpec("S.H", RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
                ASSERT_TRUE(sheet.SetValue("S.H", from) && sheet.Build()) << sheet.Error();
                for (size_t i = 0; i < c.z.size(); ++i)
                    ASSERT_TRUE(sheet.SetValue("S.ZR." + c.components[i], c.z[i]));
                ASSERT_TRUE(sheet.Solve({}).converged);
                ASSERT_NEAR(ValueOf(sheet, "S.VF"), c.twoPhaseVf, 1e-6);
                ASSERT_TRUE(sheet.SetValue("S.H", h));
                ASSERT_TRUE(SolvedWithin(sheet, kMovedSteps));
                EXPECT_NEAR(ValueOf(sheet, "S.T"), routine.t, 1e-6);
                EXPECT_NEAR(ValueOf(sheet, "S.VF"), routine.vf, 1e-9);
                // The absent phase's factor is its shortfall, one less the routine's sum of its
                // incipient composition, so that the wide vapour fraction lies beyond 0 or 1.
                const double shortfall = 1.0 - routine.incipient_sum;
                EXPECT_NEAR(ValueOf(sheet, "S.PFLASH2.1.VFACTOR"),
                            routine.vf <= 0.0 ? shortfall : 0.0, 1e-6);
                EXPECT_NEAR(ValueOf(sheet, "S.PFLASH2.1.LFACTOR"),
                            routine.vf >= 1.0 ? shortfall : 0.0, 1e-6);
            }
    }
}

// Built from the library's defaults and given its temperature where one phase is absent, or a
// vapour fraction of 0 or 1: the enthalpy is then the flash's unknown, and the state must be the
// routine's (T-P, or P-VF at the bubble or dew point, not anywhere in the single-phase range where
// the vapour fraction is flat), in a few Newton steps and without the blocks.
struct GivenCase {
    std::vector<std::string> components;
    std::vector<double> z;
    const char* given; // "S.T" or "S.VFR"
    double value;      // degC, or the molar vapour fraction
};

TEST(MaterialStreamProcedurePH, GivenTAOrVapourFractionOf0Or1SolvesToTheRoutinesState) {
    const GivenCase cases[] = {
        {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "S.T", 32.0},
        {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "S.T", 150.0},
        {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "S.VFR", 0.0},
        {{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "S.VFR", 1.0},
        {{"METHANOL", "WATER"}, {0.5, 0.5}, "S.VFR", 0.0},
        {{"METHANOL", "WATER"}, {0.5, 0.5}, "S.VFR", 1.0},
        {{"WATER"}, {1.0}, "S.T", 60.0},
        {{"WATER"}, {1.0}, "S.VFR", 1.0},
    };
    for (const GivenCase& c : cases) {
        SCOPED_TRACE(c.components[0] + ", " + c.given + " = " + std::to_string(c.value));
        const std::vector<std::string_view> names(c.components.begin(), c.components.end());
        const props::ComponentSet set = props::ComponentSet::resolve(names).value();
        const bool byT = std::string(c.given) == "S.T";
        const props::TwoPhaseState routine = (byT ? props::flash_tp(set, c.value, kAtmosphere, c.z)
                                                  : props::flash_pv(set, kAtmosphere, c.value, c.z))
                                                 .value();
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(AddStream(sheet, c.components, kAtmosphere));
        if (!byT) {
            ASSERT_TRUE(sheet.SetSpec(c.given, RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
        }
        ASSERT_TRUE(sheet.SetValue(c.given, c.value) && sheet.Build()) << sheet.Error();
        for (size_t i = 0; i < c.z.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("S.ZR." + c.components[i], c.z[i]));
        ASSERT_TRUE(SolvedWithin(sheet, kFreshSteps));
        EXPECT_NEAR(ValueOf(sheet, "S.T"), routine.t, 1e-6);
        EXPECT_NEAR(ValueOf(sheet, "S.VF"), routine.vf, 1e-6);
        EXPECT_NEAR(ValueOf(sheet, "S.H"), routine.enthalpy(),
                    1e-6 * std::fabs(routine.enthalpy()));
    }
}

} // namespace
} // namespace procedure_ph_absent_phase
