// The bubble- and dew-point models on the driver from the library's defaults: benzene and toluene
// 50/50, the temperature solved at 1.01325 bar and the pressure solved at 95 degC, by each
// property method, against the two-phase flash routine's own saturation point; and the check of
// a converged state against that routine.
#include "flash_fixture.h"
#include "model_sheet.h"
#include "properties/flash/common/flash_start.h"
#include "properties/flash/saturation/props_saturation.h"
#include "props/two_phase_flash.h"
#include "zebexp/equilibrium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace flashtest;

namespace {

const std::vector<std::string> kBenzeneToluene = {"BENZENE", "TOLUENE"};
const std::vector<double> kHalfAndHalf = {0.5, 0.5};

struct SaturationCase {
    const char* type;
    bool bubble;
    bool solvesPressure;
};

const SaturationCase kSaturationCases[] = {
    {"PROPS_BUB2", true, false},
    {"PROPS_BUB2", true, true},
    {"PROPS_DEW2", false, false},
    {"PROPS_DEW2", false, true},
};

constexpr double kGivenP = 1.01325, kGivenT = 95;

// The flash routine's saturation point of the case's given phase.
props::TwoPhaseState RoutinePoint(const SaturationCase& c) {
    const std::vector<std::string_view> names(kBenzeneToluene.begin(), kBenzeneToluene.end());
    auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    const double vf = c.bubble ? 0.0 : 1.0;
    const auto point = c.solvesPressure ? props::flash_tv(*set, kGivenT, vf, kHalfAndHalf)
                                        : props::flash_pv(*set, kGivenP, vf, kHalfAndHalf);
    EXPECT_TRUE(point.ok()) << point.message();
    return *point;
}

// The model "M" with only what a user gives: its components, its method, the given phase's
// composition and T or P; everything else at the library's defaults.
class SaturationSheet : public ModelSheet {
public:
    SaturationSheet(const SaturationCase& c, const char* propmode) {
        EXPECT_TRUE(m_sheet.Add(c.type, "M")) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetComponents("M", kBenzeneToluene)) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetText("M.PROPMODE", propmode)) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        for (size_t i = 0; i < kBenzeneToluene.size(); ++i)
            Fix(std::string(c.bubble ? "X." : "Y.") + kBenzeneToluene[i], kHalfAndHalf[i]);
        if (c.solvesPressure)
            Fix("T", kGivenT);
        else
            Fix("P", kGivenP);
        // The rigorous method reads no local data set.
        if (std::string(propmode) == "Rigorous") Fix("DSID");
    }
    sim::SolveReport Report() {
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        return m_sheet.Solve();
    }
    RK_EquilibriumModel* Model() { return dynamic_cast<RK_EquilibriumModel*>(m_sheet.Find("M")); }
};

TEST(SaturationStart, EachPointSolvesFromTheDefaultsToTheRoutinesPoint) {
    for (const SaturationCase& c : kSaturationCases)
        for (const char* propmode : {"Rigorous", "Local"}) {
            SCOPED_TRACE(std::string(c.type) + (c.solvesPressure ? " P " : " T ") + propmode);
            SaturationSheet s(c, propmode);
            const sim::SolveReport report = s.Report();
            ASSERT_TRUE(report.converged) << report.message;
            // Started at the routine's point, only the local data set's fit is left to settle
            // (from the assignments' even compositions it takes 4 to 9 steps).
            EXPECT_LE(report.iterations, 2);
            const props::TwoPhaseState point = RoutinePoint(c);
            if (c.solvesPressure)
                EXPECT_LT(Relative(s["P"], point.p), 1e-7) << s["P"] << " " << point.p;
            else
                EXPECT_LT(Relative(s["T"] + 273.15, point.t + 273.15), 1e-7)
                    << s["T"] << " " << point.t;
            for (size_t i = 0; i < kBenzeneToluene.size(); ++i) {
                const std::string& name = kBenzeneToluene[i];
                EXPECT_NEAR(s["Y." + name], point.y[i], 1e-7) << name;
                EXPECT_NEAR(s["X." + name], point.x[i], 1e-7) << name;
                EXPECT_LT(Relative(s["K." + name], point.y[i] / point.x[i]), 1e-7) << name;
            }
            EXPECT_EQ(s.Model()->DisagreementWithRoutine(), "");
        }
}

// A state off the routine's point is told with both answers; a point the routine cannot give
// (no components) is neither started nor judged.
TEST(SaturationStart, AStateOffThePointIsToldWithBothAnswers) {
    const struct {
        SaturationCase c;
        const char* member;
        double value;
        const char* words;
    } kCases[] = {
        {kSaturationCases[0], "T", 60, "bubble temperature of 60"},
        {kSaturationCases[3], "P", 3, "dew pressure of 3"},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.words);
        SaturationSheet s(k.c, "Rigorous");
        ASSERT_TRUE(s.Report().converged);
        s.Start(k.member, k.value);
        const std::string why = s.Model()->DisagreementWithRoutine();
        EXPECT_NE(why.find(k.words), std::string::npos) << why;
        const double routine = k.c.solvesPressure ? RoutinePoint(k.c).p : RoutinePoint(k.c).t;
        EXPECT_NE(why.find(tolvane::flash::Figure(routine)), std::string::npos) << why;
        EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
    }
    RK_PROPS_BUB2 empty;
    EXPECT_LT(empty.StartFromRoutine(), 0);
    EXPECT_EQ(empty.DisagreementWithRoutine(), "");
}

// Above the critical pressure of each component the routine has no bubble or dew point, and says
// so: the model's start refuses the solve in its words before any step, and where a converged
// point's pressure is moved there, its check refuses it in the same words (no longer passed as a
// state without a reference). The routine's own message is passed on to the solve's messages.
TEST(SaturationStart, APointTheRoutineRefusesIsRefusedInItsWords) {
    constexpr double kAboveCritical = 200.0;
    const std::vector<std::string_view> names(kBenzeneToluene.begin(), kBenzeneToluene.end());
    const props::ComponentSet set = *props::ComponentSet::resolve(names);
    for (const SaturationCase& c : {kSaturationCases[0], kSaturationCases[2]}) {
        SCOPED_TRACE(c.type);
        const std::string words =
            props::flash_pv(set, kAboveCritical, c.bubble ? 0.0 : 1.0, kHalfAndHalf).message();
        ASSERT_NE(words.find("above the critical pressure"), std::string::npos) << words;
        {
            SaturationSheet s(c, "Rigorous");
            s.Start("P", kAboveCritical);
            const sim::SolveReport report = s.Report();
            EXPECT_FALSE(report.converged);
            EXPECT_EQ(report.iterations, 0);
            EXPECT_NE(report.message.find("M: the flash routine refuses the " +
                                          std::string(c.bubble ? "bubble" : "dew") + " point"),
                      std::string::npos)
                << report.message;
            EXPECT_NE(report.message.find(words), std::string::npos) << report.message;
            EXPECT_TRUE(std::any_of(report.messages.begin(), report.messages.end(),
                                    [&](const sim::Message& m) {
                                        return m.path == "M" && m.label == "RKProc_PFLASHPV" &&
                                               m.text.find(words) != std::string::npos;
                                    }));
        }
        SaturationSheet s(c, "Rigorous");
        ASSERT_TRUE(s.Report().converged);
        s.Start("P", kAboveCritical);
        const std::string why = s.Model()->DisagreementWithRoutine();
        EXPECT_NE(why.find("where the flash routine refuses"), std::string::npos) << why;
        EXPECT_NE(why.find(words), std::string::npos) << why;
    }
}

} // namespace
