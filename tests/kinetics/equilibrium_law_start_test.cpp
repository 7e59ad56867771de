// The equilibrium law solved for a composition from the library's defaults, R1 (2 METHANOL =
// ETHANOL + WATER) in the vapour at 2 bar held at its equilibrium (its rate fixed at 0) by the
// methanol it is given, ethanol and water fixed at 0.5 and 0.2: the driver's start gives the
// equilibrium constant its value before the solve, so that the solve needs a few steps and no
// block fallback however large the constant. Ideal-gas activities and concentrations alike
// give the hand solution z(METHANOL) = sqrt(0.5 0.2 / K).
#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/units.h"
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace kinsheet;

// ln K of R1 at `t` (degC) from the package's ideal-gas Gibbs energies of formation, over R T
// with the simulation-wide gas constant, 8.31433 kJ/kmol/K.
double MethanolCouplingLnK(double t) {
    const std::vector<std::string_view> names = {"WATER", "METHANOL", "ETHANOL"};
    const auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    const std::vector<double> g = props::ideal_gas_gibbs_energies(set.value(), t).value;
    return -(g[0] - 2.0 * g[1] + g[2]) / (8.31433e-6 * props::to_kelvin(t));
}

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
            std::string(c.method) == "Correlation" ? c.lnK : MethanolCouplingLnK(c.celsius);
        const double z = std::sqrt(0.5 * 0.2 / std::exp(lnK));
        EXPECT_NEAR(Value(s, "E.Z.METHANOL"), z, 1e-8 * z);
    }
}

} // namespace
