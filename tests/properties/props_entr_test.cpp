// The mixture entropy model: the phase entropies of the phase set that VALIDPHASES names, by
// either method, tied into the mixture's by "Molar_Entropy"; a value naming no phase set fails
// the set-up.
#include "properties/single_phase/props_entr.h"

#include "property_model_fixture.h"
#include "support/engine_checks.h"

#include "props/component_set.h"
#include "props/phase_properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace proptest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

using Entropy = Attached<RK_PROPS_ENTR>;

// The names are there on construction, before any dimensioning. ElementsAre compares their order
// too, so a member added or moved in the model has to be added or moved here.
TEST(PropsEntr, RegistersItsLinksThenItsMembers) {
    RK_PROPS_ENTR e;
    EXPECT_THAT(PropertyNames(e),
                ElementsAre("GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "VALIDPHASES",
                            "PROPMODE", "T", "P", "Y", "X", "X1", "X2", "VF", "LF", "LF1", "LF2",
                            "SV", "SL", "SL1", "SL2", "S", "DSIDV", "DSIDL1", "DSIDL2"));
    EXPECT_FALSE(e.VALIDPHASES.HasDescription());
    EXPECT_STREQ(e.PROPMODE.Description(), "Physical property calculation method");
    EXPECT_TRUE(e.ContainerDerivesFrom("model props_entr\t2006.5"));
}

TEST(PropsEntr, AssignsTheMethodTheBoundsAndEveryComposition) {
    Entropy t({"WATER", "METHANOL", "ETHANOL"});
    t.model.SetDims();
    ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    EXPECT_STREQ(t.model.PROPMODE.String(), "Rigorous");
    EXPECT_DOUBLE_EQ(t.model.T.LOWER().Real(), -214);
    EXPECT_DOUBLE_EQ(t.model.P.LOWER().Real(), 0.00001);
    // Each composition starts as equal shares, 1/3 for three components; the last component stands
    // for the rest.
    for (auto* x : {&t.model.Y, &t.model.X, &t.model.X1, &t.model.X2})
        EXPECT_DOUBLE_EQ((*x)("ETHANOL").v(), 1.0 / 3);
}

// The phase set's structure: the VALIDPHASES text as set, the method, the rows in order and the
// non-zeros (n components): a rigorous call 3 + n (free water's 3), a parameter update as much,
// a local call one more (a liquid's, without P, as much; free water's 3), "Molar_Entropy" 2k + 1
// for k phases.
struct EntropyCase {
    const char* phases;
    const char* propmode;
    std::vector<std::string> names;
    // The expected total is nonZerosAt0 + perComponent * n. For "Vapor-Liquid" with the local
    // method that is 18 + 4n, so 30 with three components.
    int nonZerosAt0, perComponent;
};
// The spellings vary on purpose: letter case does not matter, and "Other" shows that a method
// other than "Rigorous" takes the local branch. Free water adds nothing per component, which is
// why its sets grow by 2 and 4 where "Vapor-Liquid-Liquid" grows by 3 and 6.
const EntropyCase kEntropyCases[] = {
    {"Vapor-Only", "Rigorous", {"Rig_entr_mol_vap[1]"}, 3, 1},
    {"vapor-only", "Local", {"Local_Property_Params[1]", "Local_Entropy[1]"}, 3 + 4, 2},
    {"Liquid-Only", "RIGOROUS", {"Rig_entr_mol_liq[1]"}, 3, 1},
    {"LIQUID-ONLY", "Other", {"Local_Property_Params[1]", "Local_Entropy[1]"}, 3 + 3, 2},
    {"vapor-liquid",
     "Rigorous",
     {"Rig_entr_mol_vap[1]", "Rig_entr_mol_liq[1]", "Molar_Entropy"},
     3 + 3 + 5,
     2},
    {"Vapor-Liquid",
     "local",
     {"Local_Property_Params_v[1]", "Local_Entropy_v[1]", "Local_Property_Params_l[1]",
      "Local_Entropy_l[1]", "Molar_Entropy"},
     3 + 4 + 3 + 3 + 5,
     4},
    {"Vapor-Liquid-FreeWater",
     "Rigorous",
     {"Rig_entr_mol_vap[1]", "Rig_entr_mol_liq1[1]", "Rig_entr_mol_liq2[1]", "Molar_Entropy"},
     3 + 3 + 3 + 7,
     2},
    {"Vapor-Liquid-FreeWater",
     "Local",
     {"Local_Property_Params_v[1]", "Local_Entropy_v[1]", "Local_Property_Params_l1[1]",
      "Local_Entropy_l1[1]", "Local_Property_Params_l2[1]", "Local_Entropy_l2[1]", "Molar_Entropy"},
     3 + 4 + 3 + 3 + 3 + 3 + 7,
     4},
    {"Vapor-Liquid-Liquid",
     "Rigorous",
     {"Rig_entr_mol_vap[1]", "Rig_entr_mol_liq1[1]", "Rig_entr_mol_liq2[1]", "Molar_Entropy"},
     3 + 3 + 3 + 7,
     3},
    {"Vapor-Liquid-Liquid",
     "Local",
     {"Local_Property_Params_v[1]", "Local_Entropy_v[1]", "Local_Property_Params_l1[1]",
      "Local_Entropy_l1[1]", "Local_Property_Params_l2[1]", "Local_Entropy_l2[1]", "Molar_Entropy"},
     3 + 4 + 3 + 3 + 3 + 3 + 7,
     6},
};

// The model's structure with VALIDPHASES and PROPMODE as written.
int SetUpWith(Entropy& t, const char* phases, const char* propmode) {
    // The order matters: the assignments give PROPMODE its default, so the options are set after
    // them, and the set-up then reads the options to choose the rows.
    t.model.SetDims();
    EXPECT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    // VALIDPHASES takes any text by plain assignment, whereas PROPMODE needs its valid set emptied
    // before it accepts a value such as "Other".
    User(t.model.VALIDPHASES, phases);
    SetOption(t.model.PROPMODE, propmode);
    // The group counter is static and shared by all models, so its value depends on what ran
    // before. Read just ahead of the set-up, it lets the caller expect base + 1 whatever the test
    // order.
    const int base = RK_ModelType::m_stLastGroup;
    support::SetUp(t.model);
    return base;
}

TEST(PropsEntr, EachPhaseSetIsOneGroupWithItsCallsNamesAndSizes) {
    for (const EntropyCase& c : kEntropyCases) {
        for (const auto& components : kComponentCases) {
            SCOPED_TRACE(std::string(c.phases) + "/" + c.propmode +
                         " n=" + std::to_string(components.size()));
            Entropy t(components);
            const int base = SetUpWith(t, c.phases, c.propmode);
            EXPECT_THAT(t.RowNames(), ElementsAreArray(c.names));
            for (const auto& r : t.model.Book().rows) EXPECT_EQ(r.group, base + 1);
            const int n = static_cast<int>(components.size());
            EXPECT_EQ(t.model.Level().m_nLocalNZs, c.nonZerosAt0 + c.perComponent * n);
        }
    }
}

TEST(PropsEntr, ValidPhasesNamingNoPhaseSetFailsTheSetUpNamingIt) {
    for (const char* phases : {"Liquid-FreeWater", "", "Vapour-Only"}) {
        SCOPED_TRACE(phases);
        Entropy t({"WATER"});
        t.model.SetDims();
        ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
        User(t.model.VALIDPHASES, phases);
        testing::internal::CaptureStdout();
        // Standard output is captured around this call alone, because the set-up reports the bad
        // name by printing it and returns only a negative number.
        EXPECT_LT(t.model.SetUpEquations(), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_THAT(printed, HasSubstr(std::string("PROPS_ENTR: VALIDPHASES \"") + phases +
                                       "\" names no phase set"));
        // After the failed set-up an evaluation must fail as well. Four places would hold the
        // largest rigorous structure, three phase rows and the sum.
        std::vector<double> out(4);
        EXPECT_LT(t.model.Residuals(out.data(), 0, 0), 0);
    }
}

// S - (VF SV + LF SL) at VF 0.4, SV 10, LF 0.6, SL -5, S 1: zero, with the derivatives 1, -SV,
// -VF, -SL, -LF.
TEST(PropsEntr, MolarEntropyIsTheFractionWeightedSum) {
    // The sum is 0.4 * 10 + 0.6 * (-5) = 4 - 3 = 1, which equals S. Temperature and pressure are
    // needed too, because the same call evaluates the two phase rows ahead of "Molar_Entropy".
    Entropy t({"WATER"});
    SetUpWith(t, "Vapor-Liquid", "Rigorous");
    RK_PROPS_ENTR& e = t.model;
    *e.T.RealCell() = 80;
    *e.P.RealCell() = 1;
    for (auto [v, x] : {std::pair{&e.VF, 0.4}, {&e.LF, 0.6}}) *v->RealCell() = x;
    *e.SV.RealCell() = 10;
    *e.SL.RealCell() = -5;
    *e.S.RealCell() = 1;
    std::vector<double> r(3), j(e.m_nNonZeros);
    ASSERT_EQ(e.Residuals(r.data(), 0, 0), 3);
    EXPECT_NEAR(r[2], 0, 1e-15);
    ASSERT_GE(e.Jacobian(j.data(), 0, 0), 0);
    // The rows' entries follow one another, so the last five belong to "Molar_Entropy": two phases
    // give 2 * 2 + 1. They stand in the order S, VF, SV, LF, SL.
    EXPECT_THAT(std::vector<double>(j.end() - 5, j.end()), ElementsAre(1, -10, -0.4, 5, -0.6));
}

TEST(PropsEntr, PassesTheGenericChecks) {
    for (const char* phases : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid",
                               "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}) {
        for (const auto& components : kComponentCases) {
            // Without components there is no mixture for the entropy routines to evaluate; the
            // empty list is used only for the structure.
            if (components.empty()) continue;
            SCOPED_TRACE(std::string(phases) + " n=" + std::to_string(components.size()));
            Entropy t(components);
            SetUpWith(t, phases, "Rigorous");
            *t.model.T.RealCell() = 60;
            *t.model.P.RealCell() = 1.5;
            support::CheckEquations(t.model);
        }
    }
}

// On the driver, the phase entropies are the routines' and the local data sets, fitted where
// they are read, give the same mixture entropy.
TEST(PropsEntr, OnTheDriverSumsTheRoutinesPhaseEntropies) {
    const std::vector<std::string> components = {"WATER", "ETHANOL"};
    const std::vector<double> y = {0.4, 0.6}, x = {0.8, 0.2};
    const double t = 85, p = 1.2, vf = 0.3;
    // Carries the rigorous result into the second pass, so "Rigorous" must stay first in the list
    // of methods.
    double rigorousS = 0;
    for (const char* method : {"Rigorous", "Local"}) {
        SCOPED_TRACE(method);
        // Each pass has a library and a flowsheet of its own. The library is declared first
        // because the flowsheet holds its address and must be destroyed before it.
        sim::Library library{TOLVANE_LIBRARY_PATH};
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("PROPS_ENTR", "M")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("M", components));
        ASSERT_TRUE(sheet.SetText("M.VALIDPHASES", "Vapor-Liquid"));
        ASSERT_TRUE(sheet.SetText("M.PROPMODE", method));
        // No row of the model ties LF to VF, so both are fixed, at 0.3 and 0.7.
        for (const auto& [path, value] :
             {std::pair{"M.T", t}, {"M.P", p}, {"M.VF", vf}, {"M.LF", 1 - vf}}) {
            ASSERT_TRUE(sheet.SetValue(path, value));
            ASSERT_TRUE(sheet.SetSpec(path, RK_FIXED));
        }
        // The members of the other phase sets, and the data sets of the rigorous method, are in
        // no equation.
        std::vector<std::string> unused = {"LF1", "LF2", "SL1", "SL2", "DSIDL2"};
        // This keeps the system square. The rigorous method has three rows for SV, SL and S; the
        // local one has five, for these and the data sets DSIDV and DSIDL1, which therefore stay
        // free.
        if (std::string(method) == "Rigorous") unused.insert(unused.end(), {"DSIDV", "DSIDL1"});
        // The first build gives the composition arrays their elements, without which a path such
        // as "M.Y.WATER" leads nowhere; the second takes in the specifications made since.
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        for (size_t i = 0; i < components.size(); ++i) {
            for (const auto& [array, value] : {std::pair{"Y", y[i]}, {"X", x[i]}}) {
                const std::string path = std::string("M.") + array + "." + components[i];
                ASSERT_TRUE(sheet.SetValue(path, value));
                ASSERT_TRUE(sheet.SetSpec(path, RK_FIXED));
            }
            for (const char* array : {"X1", "X2"})
                ASSERT_TRUE(
                    sheet.SetSpec(std::string("M.") + array + "." + components[i], RK_FIXED));
        }
        for (const std::string& u : unused) ASSERT_TRUE(sheet.SetSpec("M." + u, RK_FIXED)) << u;
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const auto report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        auto value = [&](const char* v) {
            return dynamic_cast<RK_REALVARIABLE*>(sheet.Find(std::string("M.") + v))->v();
        };
        if (std::string(method) == "Rigorous") {
            const std::vector<std::string_view> names(components.begin(), components.end());
            auto set = props::ComponentSet::resolve(names);
            ASSERT_TRUE(set.ok());
            // The reference values come from calling the property functions directly at the same
            // state, past the model and the driver.
            const double sv = props::vapour_entropy(*set, t, p, y).value;
            const double sl = props::liquid_entropy(*set, t, p, x).value;
            EXPECT_NEAR(value("SV"), sv, 1e-9);
            EXPECT_NEAR(value("SL"), sl, 1e-9);
            EXPECT_NEAR(value("S"), vf * sv + (1 - vf) * sl, 1e-9);
            rigorousS = value("S");
        } else {
            // The local entropies come from fitted data sets, so they are compared by a relative
            // tolerance instead of the absolute 1e-9 above.
            EXPECT_NEAR(value("S"), rigorousS, 1e-6 * std::abs(rigorousS));
            // Vapour and liquid must not share one data set, or the fit for one phase would serve
            // the other.
            EXPECT_NE(value("DSIDV"), value("DSIDL1"));
        }
    }
}

} // namespace
