// A user's setting on an element that an option removes comes back with the element when the
// option is set back: R1 (2 METHANOL = ETHANOL + WATER, first order forward, reversible with its
// reverse parameters computed from the constant of its correlation, ln K = ln 2, that the user
// gives) round each option that removes that coefficient and restores it, built and solved
// after each step at 150 C and 2 bar. While the coefficient is gone a warning names it.
#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/units.h"
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using namespace kinsheet;

constexpr double kRoundTripKelvin = 150.0 + 273.15;
const std::string kCoefficient = "CFG.RXNPARAM.R1.KEQCOEF.1,1";

// The ideal-gas molarity of a mole fraction at 150 C and 2 bar, in kmol/m3.
double RoundTripMolarity(double z) {
    return z * 2.0e5 / (1e3 * props::kGasConstantKJ * kRoundTripKelvin);
}

// R1's rate in kmol/m3/hr at METHANOL 0.3, ETHANOL 0.5, WATER 0.2: k c(METHANOL), less, with
// the constant `keq`, (k / K) c(ETHANOL) c(WATER) / c(METHANOL), the reverse exponents being
// the coefficients plus the forward ones; k = 2.5 exp(-1e4 / (R T)) in 1/s with the
// simulation-wide R.
double RoundTripRate(std::optional<double> keq) {
    const double k = 2.5 * std::exp(-1.0e4 / (8.31433 * kRoundTripKelvin));
    const double m = RoundTripMolarity(0.3), e = RoundTripMolarity(0.5), w = RoundTripMolarity(0.2);
    return 3600.0 * k * (m - (keq ? e * w / (m * *keq) : 0.0));
}

// K of R1 at 150 C from the package's Gibbs energies of formation.
double RoundTripGibbsConstant() {
    const std::vector<std::string_view> names = {"WATER", "METHANOL", "ETHANOL"};
    const auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    const std::vector<double> g = props::ideal_gas_gibbs_energies(set.value(), 150.0).value;
    return std::exp(-(g[0] - 2.0 * g[1] + g[2]) / (8.31433e-6 * kRoundTripKelvin));
}

struct RoundTrip {
    const char* option;
    const char* home;
    const char* away;
    // R1's rate with the option away, where the hand can work it.
    std::optional<double> rateAway;
};

TEST(SettingsRoundTrip, TheCoefficientComesBackWithItsElement) {
    const RoundTrip trips[] = {
        {"REVPARAMCALC", "Automatic", "User-Specified", std::nullopt},
        {"KEQMETHOD", "Correlation", "Rigorous", RoundTripRate(RoundTripGibbsConstant())},
        {"REVERSIBLE", "Yes", "No", RoundTripRate(std::nullopt)},
    };
    for (const RoundTrip& trip : trips) {
        SCOPED_TRACE(trip.option);
        ReactionSheet s;
        std::vector<Setting> settings = ConfigurationOfR1("PowerLaw");
        settings.push_back(Text("CFG.RXNPARAM.R1.REVERSIBLE", "Yes"));
        settings.push_back(Number(kCoefficient, std::log(2.0)));
        s.Make(settings);
        s.AddEntry("UVORXNRATE");
        FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
        const std::string option = std::string("CFG.RXNPARAM.R1.") + trip.option;
        const std::string home = trip.home;
        // Home, away and home again; each step built and solved.
        for (const std::string& value : {home, std::string(trip.away), home}) {
            SCOPED_TRACE(value);
            s.Make({Text(option, value)});
            ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
            std::string warnings;
            for (const sim::Message& m : s.sheet.Messages())
                if (m.severity == 1) warnings += m.Describe() + "\n";
            const sim::SolveReport report = s.sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            const double rate = Value(s, "E.IRXNMODEL.RATE.R1");
            if (value == home) {
                EXPECT_EQ(Value(s, kCoefficient), std::log(2.0));
                EXPECT_EQ(warnings, "");
                EXPECT_NEAR(Value(s, "E.IRXNMODEL.KEQ.R1"), 2.0, 1e-12);
                EXPECT_NEAR(rate, RoundTripRate(2.0), 1e-9 * std::fabs(rate));
                continue;
            }
            EXPECT_FALSE(s.Has(kCoefficient));
            EXPECT_NE(warnings.find("the setting of " + kCoefficient + " is inactive"),
                      std::string::npos)
                << warnings;
            if (trip.rateAway) {
                EXPECT_NEAR(rate, *trip.rateAway, 1e-9 * std::fabs(rate));
            }
        }
    }
}

} // namespace
