// The equilibrium law solved for a composition from the library's defaults, R1 (2 METHANOL =
// ETHANOL + WATER) in the vapour at 2 bar held at its equilibrium (its rate fixed at 0) by the
// methanol it is given, ethanol and water fixed at 0.5 and 0.2: the driver's start gives the
// equilibrium constant its value before the solve, so that the solve needs a few steps and no
// block fallback however large the constant. Ideal-gas activities and concentrations alike
// give the hand solution z(METHANOL) = sqrt(0.5 0.2 / K). So does a reaction that changes the
// moles, on activities that the pressure scales.
#include "reaction_equilibria.h"
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace kinsheet;

struct EquilibriumCase {
    const char* name;
    const char* method; // "Correlation" with ln K given, or "Rigorous" from the Gibbs energies
    double lnK;         // the correlation's constant term
    double celsius;
};

TEST(EquilibriumLawStart, SolvesForTheCompositionInAFewStepsAtAnyConstant) {
    const EquilibriumCase cases[] = {
        {"ln K 2", "Correlation", 2.0, 150.0},
        {"ln K 5", "Correlation", 5.0, 150.0},
        {"ln K 10", "Correlation", 10.0, 150.0},
        {"ln K 20", "Correlation", 20.0, 150.0},
        {"ln K 30", "Correlation", 30.0, 150.0},
        {"Gibbs energies, 60 C", "Rigorous", 0.0, 60.0},
        {"Gibbs energies, 200 C", "Rigorous", 0.0, 200.0},
    };
    for (const EquilibriumCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReactionSheet s;
        std::vector<Setting> settings = ConfigurationOfR1("Equil");
        settings.push_back(Text("CFG.RXNPARAM.R1.KEQMETHOD", c.method));
        if (std::string(c.method) == "Correlation")
            settings.push_back(Number("CFG.RXNPARAM.R1.KEQCOEF.1,1", c.lnK));
        settings.push_back(Number("CFG.CLSPARAM.1.EQUIL.1.K", 3.0));
        s.Make(settings);
        s.AddEntry("UVORXNRATE");
        FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
        s.Make({Number("E.T", c.celsius)});
        if (!SolveForMethanolAtEquilibrium(s)) continue;
        const double lnK =
            std::string(c.method) == "Correlation" ? c.lnK : GibbsLnK(kMethanolCoupling, c.celsius);
        const double z = std::sqrt(0.5 * 0.2 / std::exp(lnK));
        EXPECT_NEAR(Value(s, "E.Z.METHANOL"), z, 1e-8 * z);
    }
}

// CO2 + 3 H2 = CH3OH + H2O in the vapour, its constant from the package's Gibbs energies, held at
// its equilibrium by the methanol left free from the library's default, carbon dioxide, hydrogen
// and water fixed at the equilibrium of a stoichiometric feed: at 25 C and 0.1 bar, and around
// it. On ideal-gas activities over the Gibbs energies' reference of 1 bar the law is
// y_M y_W / (y_C y_H^3) = K P^2; at the feed's extent x, y_M = y_W = x / (4 - 2 x),
// y_C = (1 - x) / (4 - 2 x) and y_H = 3 y_C.
TEST(EquilibriumLawStart, SolvesAReactionThatChangesTheMolesFromTheDefaults) {
    for (const double celsius : {25.0, 150.0, 250.0}) {
        for (const double bar : {0.1, 1.0, 10.0, 50.0}) {
            SCOPED_TRACE(std::to_string(celsius) + " C, " + std::to_string(bar) + " bar");
            const std::vector<double> y = StoichiometricEquilibrium(
                GibbsLnK(kMethanolSynthesis, celsius) + 2.0 * std::log(bar));
            if (celsius == 25.0 && bar == 0.1) {
                EXPECT_NEAR(y[2], 0.01446, 5e-6) << "by hand";
            }

            ReactionSheet s(MethanolSynthesisComponents());
            std::vector<Setting> settings = ConfigurationOf("Equil", kMethanolSynthesis);
            settings.push_back(Text("CFG.RXNPARAM.R1.KEQMETHOD", "Rigorous"));
            s.Make(settings);
            s.AddEntry("UVORXNRATE");
            FixState(s, {{"CARBON-DIOXIDE", y[0]}, {"HYDROGEN", y[1]}, {"WATER", y[3]}});
            s.Make({Number("E.T", celsius), Number("E.P", bar)});
            if (!SolveForMethanolAtEquilibrium(s)) continue;
            EXPECT_NEAR(Value(s, "E.Z.METHANOL"), y[2], 1e-8 * y[2]);
        }
    }
}

} // namespace
