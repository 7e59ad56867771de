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

// Builds and solves the sheet as it stands, in at most 10 steps, with the build's warnings, one
// a line: false (with a failure) unless it builds and converges.
bool BuildAndSolve(ReactionSheet& s, std::string& warnings) {
    if (!s.sheet.Build()) {
        ADD_FAILURE() << s.sheet.Error();
        return false;
    }
    for (const sim::Message& m : s.sheet.Messages())
        if (m.severity == 1) warnings += m.Describe() + "\n";
    const sim::SolveReport report = s.sheet.Solve();
    EXPECT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, 10);
    return report.converged;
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
            std::string warnings;
            ASSERT_TRUE(BuildAndSolve(s, warnings));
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

// Reverse exponents the user gives while the reverse parameters are "User-Specified" give way to
// the computed ones (the coefficients plus the forward exponents) on the return to "Automatic",
// with a warning naming them, and come back with "User-Specified". R1 as above; the user's
// reverse rate is k c(ETHANOL) c(WATER): its constant equals the forward one, and the user sets
// the first coefficient of its correlation to 0 (the others are 0).
TEST(SettingsRoundTrip, UserReverseExponentsGiveWayToTheComputedOnes) {
    const std::string exponent = "CFG.RXNPARAM.R1.EXPONENTREV.";
    const double k = 2.5 * std::exp(-1.0e4 / (8.31433 * kRoundTripKelvin));
    const double userRate =
        3600.0 * k * (RoundTripMolarity(0.3) - RoundTripMolarity(0.5) * RoundTripMolarity(0.2));
    ReactionSheet s;
    std::vector<Setting> settings = ConfigurationOfR1("PowerLaw");
    settings.push_back(Text("CFG.RXNPARAM.R1.REVERSIBLE", "Yes"));
    settings.push_back(Number(kCoefficient, std::log(2.0)));
    settings.push_back(Number("CFG.RXNPARAM.R1.POWERLAW.1.AR", 0.0));
    s.Make(settings);
    s.AddEntry("UVORXNRATE");
    FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
    struct Step {
        const char* mode;
        double rate;
    };
    const Step steps[] = {{"Automatic", RoundTripRate(2.0)},
                          {"User-Specified", userRate},
                          {"Automatic", RoundTripRate(2.0)},
                          {"User-Specified", userRate}};
    bool given = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode);
        const bool automatic = std::string(step.mode) == "Automatic";
        s.Make({Text("CFG.RXNPARAM.R1.REVPARAMCALC", step.mode)});
        if (!automatic && !given) {
            s.Make({Number(exponent + "METHANOL", 0.0), Number(exponent + "ETHANOL", 1.0),
                    Number(exponent + "WATER", 1.0)});
            given = true;
        }
        std::string warnings;
        ASSERT_TRUE(BuildAndSolve(s, warnings));
        const double rate = Value(s, "E.IRXNMODEL.RATE.R1");
        EXPECT_NEAR(rate, step.rate, 1e-9 * std::fabs(step.rate));
        EXPECT_EQ(Value(s, exponent + "METHANOL"), automatic ? -1.0 : 0.0);
        const bool warned = warnings.find("the setting of " + exponent +
                                          "METHANOL is inactive: the options in "
                                          "force compute its value") != std::string::npos;
        EXPECT_EQ(warned, automatic && given) << warnings;
    }
}

} // namespace
