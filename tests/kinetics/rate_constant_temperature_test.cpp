// The rate constant over the temperature range of the models, near its bounds too (-246 and
// 5000 C), with activation energies of either sign: R1 first order in METHANOL in the vapour at
// 2 bar, k = 2.5 exp(-E / (R T)) per second, the rate k c with the ideal gas's molarity by hand.
// Where the constant or the rate leaves the range of values (1e20) the solve is refused before it
// starts, naming which.
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace kinsheet;

constexpr double kRange = 1e20;

TEST(RateConstantTemperature, TheRateFollowsArrheniusOverTheRangeOrIsRefusedNamingWhy) {
    for (const double celsius : {-245.0, -200.0, -100.0, 0.0, 150.0, 1000.0, 3000.0, 4999.0}) {
        for (const double energy : {0.2, 0.01, -0.01, -0.2}) { // GJ/kmol
            SCOPED_TRACE(std::to_string(celsius) + " C, E " + std::to_string(energy));
            ReactionSheet s;
            std::vector<Setting> settings = ConfigurationOfR1("PowerLaw");
            settings.push_back(Number("CFG.RXNPARAM.R1.ACT_ENERGY", energy));
            s.Make(settings);
            s.AddEntry("UVORXNRATE");
            FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
            s.Make({Number("E.T", celsius)});
            ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
            const sim::SolveReport report = s.sheet.Solve();
            const double kelvin = celsius + 273.15;
            const double k = 2.5 * std::exp(-energy * 1e6 / (8.31433 * kelvin));
            const double molarity = 0.3 * 2e5 / (8314.462618 * kelvin);
            const double rate = 3600.0 * k * molarity;
            if (!(k < kRange) || !(rate < kRange)) {
                EXPECT_FALSE(report.converged);
                EXPECT_EQ(report.iterations, 0);
                const std::string named = k < kRange ? "E.IRXNMODEL.RATE.R1" : "E.IRXNMODEL.K.R1";
                EXPECT_NE(report.message.find(named), std::string::npos)
                    << named << " in: " << report.message;
                continue;
            }
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            EXPECT_NEAR(Value(s, "E.IRXNMODEL.RATE.R1"), rate, 1e-8 * rate + 1e-300);
        }
    }
}

} // namespace
