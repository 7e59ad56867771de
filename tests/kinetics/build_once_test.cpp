// The reaction models on the driver as a user meets them: the configuration and an entry model
// created by name, every setting made by path before anything is built and in any order, and
// one Build, however many points the entry model has and after a reaction's class changes.
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kinsheet;

// R2, METHANOL -> ETHANOL, first order in METHANOL with R1's constants, beside R1.
std::vector<Setting> WithR2(std::vector<Setting> settings) {
    settings.front() = Names("CFG.RXNSET", {"R1", "R2"});
    for (Setting& s : settings)
        if (s.path.find("ACTIVERXN") != std::string::npos &&
            s.path.find("WATER") == std::string::npos)
            s = Names(s.path, {"R1", "R2"});
    const std::vector<Setting> r2 = {
        Text("CFG.RXNLIST.2", "R2"),
        Number("CFG.RXNCLS.R2,1", 1),
        Number("CFG.RXNCLS.R2,2", 1),
        Number("CFG.RXNCONCTYPE.R2", 1),
        Text("CFG.RXNPARAM.R2.PHASE", "Vapor"),
        Names("CFG.RXNPARAM.R2.REACTANTS", {"METHANOL"}),
        Names("CFG.RXNPARAM.R2.PRODUCTS", {"ETHANOL"}),
        Names("CFG.RXNPARAM.R2.ACTIVECOMPS", {"METHANOL"}),
        Number("CFG.RXNPARAM.R2.PRE_EXP", 2.5),
        Number("CFG.RXNPARAM.R2.ACT_ENERGY", 0.01),
        Number("CFG.RXNPARAM.R2.TEMP_EXP", 0.0),
        Number("CFG.RXNPARAM.R2.EXPONENT.METHANOL", 1.0),
        Number("CFG.CSTOICH.Vapor,METHANOL.COEF.R2", -1.0),
        Number("CFG.CSTOICH.Vapor,ETHANOL.COEF.R2", 1.0),
    };
    settings.insert(settings.end(), r2.begin(), r2.end());
    return settings;
}

// At 150 C and 2 bar: the ideal-gas molarity of a mole fraction, in kmol/m3, and the first-order
// rate of R1 and R2 at it, k c with k = 2.5 exp(-1e4 / (R T)) in 1/s, in kmol/m3/hr.
constexpr double kKelvin = 150.0 + 273.15;
double Molarity(double z) {
    return z * 2.0e5 / (8314.46 * kKelvin);
}
double FirstOrderRate(double z) {
    return 3600.0 * 2.5 * std::exp(-1.0e4 / (8.31446 * kKelvin)) * Molarity(z);
}

// Builds once and solves from the library's defaults; false (with a failure) when either fails.
bool BuildAndSolve(ReactionSheet& s, long maxSteps) {
    if (!s.sheet.Build()) {
        ADD_FAILURE() << s.sheet.Error();
        return false;
    }
    const sim::SolveReport report = s.sheet.Solve();
    EXPECT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, maxSteps);
    return report.converged;
}

// One way a user meets the reaction models, checked as the row says.
struct Row {
    const char* name;
    std::function<void()> run;
};

// An entry model over CFG, NPOINTS set where it has points, built once; then, when `law` names
// one, R1's class changed to it and the flowsheet built once more. `lawPath` is where R1's law
// lives, for the models that hold it there.
Row BuildsOnce(const char* name, const char* type, int points, const char* law,
               const char* lawPath) {
    return {name, [=] {
                ReactionSheet s;
                s.Make(ConfigurationOfR1("PowerLaw"));
                s.AddEntry(type);
                if (points > 0) s.Make({Number("E.NPOINTS", points)});
                ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
                if (!lawPath) return;
                EXPECT_GT(s.sheet.Rows(), 0);
                const std::string at = lawPath;
                EXPECT_TRUE(s.Has(at + ".POWERLAW.1"));
                if (!*law) return;
                s.Make({Text("CFG.ACTIVECLS.1", law)});
                ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
                EXPECT_FALSE(s.Has(at + ".POWERLAW.1"));
                std::string upper = law;
                std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
                EXPECT_TRUE(s.Has(at + "." + upper + ".1"));
            }};
}

TEST(ReactionModelsAsAUserMeetsThem, EachRowBuildsOnceAndSolvesFromDefaults) {
    const Row rows[] = {
        BuildsOnce("single point", "UVORXNRATE", 0, "", "E.IRXNMODEL.RXNDIST.R1"),
        BuildsOnce("single point, custom", "UVORXNRATECUSTOM", 0, "", nullptr),
        BuildsOnce("plug flow, 1 point", "UVOPLUGRXNRATE", 1, "", "E.IRXNMODEL.1.RXNDIST.R1"),
        BuildsOnce("plug flow, 3 points", "UVOPLUGRXNRATE", 3, "", "E.IRXNMODEL.1.RXNDIST.R1"),
        BuildsOnce("plug flow, 10 points", "UVOPLUGRXNRATE", 10, "", "E.IRXNMODEL.10.RXNDIST.R1"),
        BuildsOnce("container", "UVORXNCONTAINER", 0, "", nullptr),
        BuildsOnce("single point, class changed", "UVORXNRATE", 0, "Equil",
                   "E.IRXNMODEL.RXNDIST.R1"),
        BuildsOnce("plug flow, class changed", "UVOPLUGRXNRATE", 3, "LHHW",
                   "E.IRXNMODEL.3.RXNDIST.R1"),
        {"the configuration builds before its classes have laws",
         [] {
             ReactionSheet s;
             const std::vector<Setting> all = ConfigurationOfR1("PowerLaw");
             s.Make({all.begin(), all.begin() + 3});
             ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
             EXPECT_TRUE(s.Has("CFG.ACTIVECLS.1"));
             EXPECT_TRUE(s.Has("CFG.RXNPARAM.R1"));
             s.Make({all.begin() + 3, all.end()});
             ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
             EXPECT_EQ(
                 std::string(dynamic_cast<RK_VarParam*>(s.sheet.Find("CFG.RXNPARAM.R1.RXNCLASS"))
                                 ->String()),
                 "PowerLaw");
         }},
        {"settings in the reverse order, the entry model first",
         [] {
             ReactionSheet s;
             s.AddEntry("UVORXNRATE");
             FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
             std::vector<Setting> settings = ConfigurationOfR1("PowerLaw");
             std::reverse(settings.begin(), settings.end());
             s.Make(settings);
             if (!BuildAndSolve(s, 10)) return;
             EXPECT_NEAR(Value(s, "CFG.CSTOICH.Vapor,METHANOL.COEF.R1"), -2.0, 0.0);
             const double rate = FirstOrderRate(0.3);
             EXPECT_NEAR(Value(s, "E.IRXNMODEL.RATE.R1"), rate, 1e-4 * rate);
             EXPECT_NEAR(Value(s, "E.RATE.METHANOL"), -2.0 * rate, 2e-4 * rate);
         }},
        {"a reaction switched off beside one that runs, heats of reaction on",
         [] {
             ReactionSheet s;
             std::vector<Setting> settings = WithR2(ConfigurationOfR1("PowerLaw"));
             settings.push_back(Text("CFG.CALCHEATOFREACTION", "Yes"));
             s.Make(settings);
             ASSERT_TRUE(s.sheet.Add("UVORXNRATE", "E")) << s.sheet.Error();
             ASSERT_TRUE(s.sheet.SetComponents("E", {"METHANOL", "ETHANOL"}));
             s.Make({Text("E.IRXNCFG", "CFG"), Text("E.PHASE", "Vapor")});
             FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.7}});
             ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
             std::string warnings;
             for (const sim::Message& m : s.sheet.Messages())
                 if (m.severity == 1) warnings += m.Describe() + "\n";
             EXPECT_NE(warnings.find("reaction R1 is switched off: the component list lacks WATER"),
                       std::string::npos)
                 << warnings;
             EXPECT_EQ(warnings.find("R2"), std::string::npos) << warnings;
             const sim::SolveReport report = s.sheet.Solve();
             ASSERT_TRUE(report.converged) << report.message;
             EXPECT_LE(report.iterations, 10);
             EXPECT_EQ(Value(s, "E.IRXNMODEL.RATE.R1"), 0.0);
             const double rate = FirstOrderRate(0.3);
             EXPECT_NEAR(Value(s, "E.IRXNMODEL.RATE.R2"), rate, 1e-4 * rate);
             EXPECT_NEAR(Value(s, "E.RATE.ETHANOL"), rate, 1e-4 * rate);
             EXPECT_NEAR(Value(s, "E.RATE.METHANOL"), -rate, 1e-4 * rate);
         }},
        {"reverse exponents switched from automatic to user-specified",
         [] {
             ReactionSheet s;
             std::vector<Setting> settings = ConfigurationOfR1("PowerLaw");
             settings.push_back(Text("CFG.RXNPARAM.R1.REVERSIBLE", "Yes"));
             s.Make(settings);
             s.AddEntry("UVORXNRATE");
             ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
             // Automatic: the coefficient plus the forward exponent.
             const std::string exponent = "CFG.RXNPARAM.R1.EXPONENTREV.";
             EXPECT_EQ(Value(s, exponent + "METHANOL"), -2.0 + 1.0);
             EXPECT_EQ(Value(s, exponent + "ETHANOL"), 1.0);
             s.Make({Text("CFG.RXNPARAM.R1.REVPARAMCALC", "User-Specified"),
                     Number(exponent + "ETHANOL", 0.7), Number(exponent + "WATER", 0.4)});
             ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
             EXPECT_EQ(Value(s, exponent + "METHANOL"), 0.0);
             EXPECT_EQ(Value(s, exponent + "ETHANOL"), 0.7);
             EXPECT_EQ(Value(s, exponent + "WATER"), 0.4);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.run();
    }
}

// The equilibrium law with the constant 2 from its correlation and the class's rate constant 3,
// by either power method, from the defaults: RATE = 3 (2 - c(ETHANOL) c(WATER) / c(METHANOL)^2)
// / 2, where the ideal-gas density cancels from the product of the molarities, 0.5 0.2 / 0.3^2.
TEST(ReactionModelsAsAUserMeetsThem, TheEquilibriumLawSolvesFromDefaults) {
    for (const char* method : {"Standard", "Procedure"}) {
        SCOPED_TRACE(method);
        ReactionSheet s;
        std::vector<Setting> settings = ConfigurationOfR1("Equil");
        settings.push_back(Text("CFG.POWMETHOD", method));
        settings.push_back(Number("CFG.RXNPARAM.R1.KEQCOEF.1,1", std::log(2.0)));
        settings.push_back(Number("CFG.CLSPARAM.1.EQUIL.1.K", 3.0));
        s.Make(settings);
        s.AddEntry("UVORXNRATE");
        FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
        if (!BuildAndSolve(s, 10)) continue;
        const double product = 0.5 * 0.2 / (0.3 * 0.3);
        EXPECT_NEAR(Value(s, "E.IRXNMODEL.KEQ.R1"), 2.0, 1e-12);
        EXPECT_NEAR(Value(s, "E.IRXNMODEL.RATE.R1"), 3.0 * (2.0 - product) / 2.0, 1e-9);
        EXPECT_NEAR(Value(s, "E.RATE.METHANOL"), -3.0 * (2.0 - product), 1e-9);
    }
}

// A setting on a path that no pass creates, and an element the assignments still miss once the
// passes settle, are refused by the build, named.
TEST(ReactionModelsAsAUserMeetsThem, WhatNeverAppearsIsRefusedByName) {
    {
        ReactionSheet s;
        s.Make(ConfigurationOfR1("PowerLaw"));
        s.Make({Number("CFG.RXNPARAM.R9.PRE_EXP", 1.0)});
        EXPECT_FALSE(s.sheet.SetValue("CFG.NOSUCHMEMBER", 1.0));
        EXPECT_FALSE(s.sheet.Build());
        EXPECT_NE(s.sheet.Error().find("CFG.RXNPARAM.R9.PRE_EXP"), std::string::npos)
            << s.sheet.Error();
        EXPECT_TRUE(s.sheet.Build()) << s.sheet.Error();
    }
    {
        ReactionSheet s;
        std::vector<Setting> settings = ConfigurationOfR1("PowerLaw");
        settings.push_back(Number("CFG.RXNCLS.R1,1", 2));
        s.Make(settings);
        EXPECT_FALSE(s.sheet.Build());
        EXPECT_NE(s.sheet.Error().find("'ACTIVECLS' has no element at index (2)"),
                  std::string::npos)
            << s.sheet.Error();
    }
}

} // namespace
