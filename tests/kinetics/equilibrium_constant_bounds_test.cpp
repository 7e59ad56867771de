// The equilibrium constant against its bounds on the driver. A = B (METHANOL = ETHANOL in the
// vapour at 150 C and 2 bar, its constant from the correlation's first coefficient, ln K) held at
// its equilibrium (its rate fixed at 0) by whichever of the two is left free, the other fixed:
// up to the cap of the constant, 1e15, the law holds with exp(ln K), by mass action z(ETHANOL) /
// z(METHANOL) = K (both molarities over one density); beyond it the solve is refused before it
// starts, naming the bound of ln K, ln 1e15. So is a constant beyond the cap from the Gibbs
// energies (2 H2 + O2 = 2 H2O at 25 C, ln K 184) and from the electrolyte routine (the same
// reaction, its constant 1e80).
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace kinsheet;

// ln 1e15.
constexpr double kLnCap = 34.538776394910684;

// A value as the driver's messages print it.
std::string Printed(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

struct Outcome {
    bool built = false;
    sim::SolveReport report;
};

// E at the state given at `celsius`, R1's rate fixed at 0 and `free` left to the law, built and
// solved.
Outcome AtEquilibrium(ReactionSheet& s, const std::vector<std::pair<std::string, double>>& z,
                      const std::string& free, double celsius = 150.0) {
    FixState(s, z);
    s.Make({Number("E.T", celsius), Number("E.IRXNMODEL.RATE.R1", 0.0)});
    EXPECT_TRUE(s.sheet.SetSpec("E.Z." + free, RK_FREE));
    EXPECT_TRUE(s.sheet.SetSpec("E.IRXNMODEL.RATE.R1", RK_FIXED));
    Outcome o;
    o.built = s.sheet.Build();
    EXPECT_TRUE(o.built) << s.sheet.Error();
    if (o.built) o.report = s.sheet.Solve();
    return o;
}

TEST(EquilibriumConstantBounds, TheLawHoldsWithTheConstantGivenUpToTheCapAndIsRefusedBeyond) {
    std::vector<double> lnKs;
    for (double lnK = -35.0; lnK <= 30.0; lnK += 5.0) lnKs.push_back(lnK);
    for (double lnK : {34.0, 34.5, kLnCap, 34.55, 34.8, 35.0}) lnKs.push_back(lnK);
    for (const double lnK : lnKs) {
        for (const bool productFree : {true, false}) {
            SCOPED_TRACE("ln K " + std::to_string(lnK) +
                         (productFree ? ", ETHANOL" : ", METHANOL") + " free");
            ReactionSheet s;
            std::vector<Setting> settings =
                ConfigurationOf("Equil", {{"METHANOL", -1.0}, {"ETHANOL", 1.0}});
            settings.push_back(Text("CFG.RXNPARAM.R1.KEQMETHOD", "Correlation"));
            settings.push_back(Number("CFG.RXNPARAM.R1.KEQCOEF.1,1", lnK));
            s.Make(settings);
            s.AddEntry("UVORXNRATE");
            // Mass action at the constant given, the larger of the two at 0.5.
            const double k = std::exp(lnK);
            const double reactant = 0.5 * std::min(1.0, 1.0 / k), product = 0.5 * std::min(1.0, k);
            const Outcome o = AtEquilibrium(s,
                                            {{"METHANOL", productFree ? reactant : 0.3},
                                             {"ETHANOL", productFree ? 0.3 : product},
                                             {"WATER", 0.2}},
                                            productFree ? "ETHANOL" : "METHANOL");
            if (!o.built) continue;
            if (lnK > kLnCap) {
                EXPECT_FALSE(o.report.converged);
                EXPECT_EQ(o.report.iterations, 0);
                for (const std::string& part :
                     {"E.IRXNMODEL.LNKEQ.R1 would be " + Printed(lnK),
                      std::string("above its upper bound 34.5388"), std::string("LnKeqTermCorr")})
                    EXPECT_NE(o.report.message.find(part), std::string::npos)
                        << part << " in: " << o.report.message;
                continue;
            }
            ASSERT_TRUE(o.report.converged) << o.report.message;
            EXPECT_LE(o.report.iterations, 10);
            EXPECT_FALSE(o.report.byBlocks);
            const double solved = Value(s, productFree ? "E.Z.ETHANOL" : "E.Z.METHANOL");
            const double expected = productFree ? product : reactant;
            EXPECT_NEAR(solved, expected, 1e-8 * expected);
        }
    }
}

TEST(EquilibriumConstantBounds, AConstantBeyondTheCapFromTheRoutinesIsRefusedBeforeTheSolve) {
    struct Case {
        const char* hasIons;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"No", {"E.IRXNMODEL.LNKEQ.R1 would be 184.", "above its upper bound 34.5388"}},
        {"Yes", {"E.IRXNMODEL.KEQ.R1 would be 1.08", "above its upper bound 1e+15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ions ") + c.hasIons);
        ReactionSheet s({"HYDROGEN", "OXYGEN", "WATER"});
        std::vector<Setting> settings =
            ConfigurationOf("Equil", {{"HYDROGEN", -2.0}, {"OXYGEN", -1.0}, {"WATER", 2.0}});
        settings.push_back(Text("CFG.RXNPARAM.R1.KEQMETHOD", "Rigorous"));
        settings.push_back(Text("CFG.RXNPARAM.R1.HASIONS", c.hasIons));
        s.Make(settings);
        s.AddEntry("UVORXNRATE");
        const Outcome o = AtEquilibrium(s, {{"HYDROGEN", 0.3}, {"OXYGEN", 0.3}}, "WATER", 25.0);
        if (!o.built) continue;
        EXPECT_FALSE(o.report.converged);
        EXPECT_EQ(o.report.iterations, 0);
        for (const std::string& part : c.named)
            EXPECT_NE(o.report.message.find(part), std::string::npos)
                << part << " in: " << o.report.message;
    }
}

} // namespace
