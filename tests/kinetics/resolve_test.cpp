// The reaction models solved again without a rebuild, and in every basis of a liquid's
// concentrations, each from where the user leaves them: at most 10 steps, no block fallback.
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace kinsheet;

// Solves once more, as the flowsheet stands.
void SolvesInAFewSteps(ReactionSheet& s) {
    const sim::SolveReport report = s.sheet.Solve();
    EXPECT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, 10);
    EXPECT_FALSE(report.byBlocks);
}

// R1 first order in METHANOL at 150 C and 2 bar: solved, then again after METHANOL's fraction
// moves to 0 and back to 0.3 (ETHANOL taking up the rest), its rate 0 and then what it was.
TEST(ReactionResolves, AfterAReactantGoesToZeroAndBack) {
    ReactionSheet s;
    s.Make(ConfigurationOfR1("PowerLaw"));
    s.AddEntry("UVORXNRATE");
    FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
    ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
    SolvesInAFewSteps(s);
    const double rate = Value(s, "E.IRXNMODEL.RATE.R1");
    EXPECT_GT(rate, 0.0);
    for (const double methanol : {0.0, 0.3}) {
        SCOPED_TRACE(methanol);
        s.Make({Number("E.Z.METHANOL", methanol), Number("E.Z.ETHANOL", 0.8 - methanol)});
        SolvesInAFewSteps(s);
        EXPECT_NEAR(Value(s, "E.IRXNMODEL.RATE.R1"), methanol > 0 ? rate : 0.0, 1e-9 * rate);
    }
}

// R1 in the liquid at 60 C and 2 bar in each basis of its concentrations, from the defaults.
TEST(ReactionResolves, EachLiquidBasisSolvesFromTheDefaults) {
    for (const char* basis :
         {"Molarity", "Mass concentration", "Mass fraction", "Mole fraction", "Molality"}) {
        SCOPED_TRACE(basis);
        ReactionSheet s;
        std::vector<Setting> settings = ConfigurationOfR1("PowerLaw");
        for (Setting& setting : settings) {
            if (setting.path == "CFG.ACTIVECONCTYPE.1,2") setting = Text(setting.path, basis);
            if (setting.path == "CFG.ACTIVECONCTYPE.1,1" || setting.path == "CFG.RXNPARAM.R1.PHASE")
                setting = Text(setting.path, "Liquid");
            if (const size_t at = setting.path.find("Vapor,"); at != std::string::npos) {
                std::string path = setting.path;
                path.replace(at, 5, "Liquid");
                setting.path = path;
            }
        }
        settings.push_back(Text("CFG.RXNPARAM.R1.CBASIS", basis));
        s.Make(settings);
        s.AddEntry("UVORXNRATE");
        s.Make({Text("E.PHASE", "Liquid")});
        FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
        s.Make({Number("E.T", 60.0)});
        ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
        SolvesInAFewSteps(s);
        EXPECT_GT(Value(s, "E.IRXNMODEL.RATE.R1"), 0.0);
    }
}

} // namespace
