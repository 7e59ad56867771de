// Both power methods follow a concentration down to a trace. The power procedure stands in for the
// explicit power: R1, 2 METHANOL -> ETHANOL + WATER in the vapour at 150 C and 2 bar, by molarity,
// takes a trace of a reactant or a product as it is, not raised to the procedure's tolerance
// (the configuration's EPSPOW, 1e-4): the power law's rate is k c^a by hand, and the equilibrium
// law, held at its equilibrium with K = 1 by the product or the reactant left free, gives mass
// action, z(ETHANOL) z(WATER) = z(METHANOL)^2 (the molarities share one density).
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace kinsheet;

constexpr double kCelsius = 150.0;
constexpr double kBar = 2.0;

// k c^a in kmol/m3/hr, with k = 2.5 exp(-1e4 / (R T)) per second and c the ideal gas's molarity.
double PowerLawRate(double methanol, double order) {
    const double kelvin = kCelsius + 273.15;
    const double molarity = methanol * kBar * 1e5 / (8314.462618 * kelvin);
    return 3600.0 * 2.5 * std::exp(-1e4 / (8.31433 * kelvin)) * std::pow(molarity, order);
}

// The configuration of R1 by the law `law`, its powers formed by `method`.
std::vector<Setting> Configuration(const std::string& law, const char* method) {
    std::vector<Setting> settings = ConfigurationOfR1(law);
    settings.push_back(Text("CFG.POWMETHOD", method));
    return settings;
}

TEST(PowerMethodTrace, ThePowerLawsRateFollowsATraceOfItsReactant) {
    for (const char* method : {"Standard", "Procedure"}) {
        for (const double order : {1.0, 0.5, -1.0}) {
            for (const double methanol : {0.3, 1e-3, 1e-6}) {
                SCOPED_TRACE(std::string(method) + ", order " + std::to_string(order) +
                             ", METHANOL " + std::to_string(methanol));
                ReactionSheet s;
                std::vector<Setting> settings = Configuration("PowerLaw", method);
                settings.push_back(Number("CFG.RXNPARAM.R1.EXPONENT.METHANOL", order));
                s.Make(settings);
                s.AddEntry("UVORXNRATE");
                FixState(s, {{"METHANOL", methanol}, {"ETHANOL", 0.8 - methanol}, {"WATER", 0.2}});
                if (!BuildsAndSolvesInAFewSteps(s)) continue;
                const double rate = PowerLawRate(methanol, order);
                EXPECT_NEAR(Value(s, "E.IRXNMODEL.RATE.R1"), rate, 1e-6 * rate);
            }
        }
    }
}

TEST(PowerMethodTrace, TheEquilibriumLawHoldsAtATraceOfEitherSide) {
    for (const char* method : {"Standard", "Procedure"}) {
        for (const bool productFree : {true, false}) {
            for (const double trace : {0.3, 1e-3, 1e-5}) {
                const std::string free = productFree ? "ETHANOL" : "METHANOL";
                SCOPED_TRACE(std::string(method) + ", " + free + " free, the other side at " +
                             std::to_string(trace));
                ReactionSheet s;
                std::vector<Setting> settings = Configuration("Equil", method);
                settings.push_back(Number("CFG.RXNPARAM.R1.KEQCOEF.1,1", 0.0));
                s.Make(settings);
                s.AddEntry("UVORXNRATE");
                FixState(s, {{"METHANOL", productFree ? trace : 0.3},
                             {"ETHANOL", productFree ? 0.3 : trace},
                             {"WATER", 0.2}});
                s.Make({Number("E.IRXNMODEL.RATE.R1", 0.0)});
                EXPECT_TRUE(s.sheet.SetSpec("E.Z." + free, RK_FREE));
                EXPECT_TRUE(s.sheet.SetSpec("E.IRXNMODEL.RATE.R1", RK_FIXED));
                if (!BuildsAndSolvesInAFewSteps(s)) continue;
                const double expected = productFree ? trace * trace / 0.2 : std::sqrt(trace * 0.2);
                EXPECT_NEAR(Value(s, "E.Z." + free), expected, 1e-8 * expected);
            }
        }
    }
}

} // namespace
