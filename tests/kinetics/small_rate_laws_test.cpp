// The power law and the LHHW law where the concentration they raise to a power is small: the rate
// of 2 METHANOL -> ETHANOL + WATER on mole fractions, of an order of either sign in methanol, the
// LHHW law adsorbing methanol alone in one term squared, at a methanol fraction of 0, 1e-12 and
// 1e-6, every other value fixed. Each point is solved from the library's defaults and compared
// with the law worked by hand, each concentration floored at 1e-35 as the laws floor it: where
// the rate, or the law's power of the concentration before it, lies beyond its type's range, the
// solve must be refused, naming that value and its bound.
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace kinsheet;

// The laws' floor of a concentration, and the range of the rate's type.
constexpr double kLawFloor = 1e-35;
constexpr double kRateBound = 1e20;
constexpr double kRateCelsius = 150.0;
// ln Kads of the LHHW law's one term, and the power of the term.
constexpr double kLnAdsorption = 2.0;
constexpr double kAdsorptionPower = 2.0;

struct RatePoint {
    const char* law;
    double order;
    double methanol;
};

std::vector<Setting> LawSettings(const RatePoint& p) {
    std::vector<Setting> settings = ConfigurationOf(p.law, kMethanolCoupling);
    for (Setting& setting : settings) {
        if (setting.path == "CFG.ACTIVECONCTYPE.1,2") setting = Text(setting.path, "Mole fraction");
        if (setting.path == "CFG.RXNPARAM.R1.EXPONENT.METHANOL")
            setting = Number(setting.path, p.order);
    }
    settings.push_back(Text("CFG.RXNPARAM.R1.CBASIS", "Mole fraction"));
    if (std::string(p.law) == "PowerLaw") return settings;
    const std::string term = "CFG.RXNPARAM.R1.LHHW.1.";
    settings.push_back(Number(term + "NADSTERM", 1));
    settings.push_back(Names(term + "ADSPARAM.1.ACTIVECOMPS", {"METHANOL"}));
    settings.push_back(Number(term + "KADSCOEF.1,1", kLnAdsorption));
    settings.push_back(Number(term + "ADSPARAM.1.EXPONENT.METHANOL", 1.0));
    settings.push_back(Number(term + "ADS_POWER", kAdsorptionPower));
    return settings;
}

// The law by hand, in kmol/hr per unit of the configuration's rate basis: k c^order, divided by
// (Kads c)^2 for LHHW, c floored; k = 2.5 exp(-E / (R T)) with E = 0.01 GJ/kmol.
double RateByHand(const RatePoint& p, double rateUnits) {
    const double kelvin = kRateCelsius + 273.15;
    const double k = 2.5 * std::exp(-0.01 * 1e6 / (8.31433 * kelvin));
    const double c = std::max(p.methanol, kLawFloor);
    double rate = 3600.0 * rateUnits * k * std::pow(c, p.order);
    if (std::string(p.law) == "LHHW")
        rate /= std::pow(std::exp(kLnAdsorption) * c, kAdsorptionPower);
    return rate;
}

std::string Describe(const RatePoint& p) {
    return std::string(p.law) + ", order " + std::to_string(p.order) + " in methanol at " +
           std::to_string(p.methanol);
}

TEST(SmallRateLaws, TheRateIsTheFlooredLawOrRefusedBeyondItsRange) {
    for (const char* law : {"PowerLaw", "LHHW"})
        for (const double order : {1.0, 0.5, -0.5, -1.0})
            for (const double methanol : {0.0, 1e-12, 1e-6}) {
                const RatePoint p{law, order, methanol};
                SCOPED_TRACE(Describe(p));
                ReactionSheet s;
                s.Make(LawSettings(p));
                s.AddEntry("UVORXNRATE");
                FixState(s, {{"METHANOL", methanol}, {"ETHANOL", 0.3}, {"WATER", 0.7 - methanol}});
                s.Make({Number("E.T", kRateCelsius)});
                ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
                const sim::SolveReport report = s.sheet.Solve();
                const double rate = RateByHand(p, Value(s, "CFG.RXNPARAM.R1.RATEUNITCONV"));
                // The law's term c^order is a variable of the same range, found before the rate.
                const double term = std::pow(std::max(methanol, kLawFloor), order);
                if (term > kRateBound || std::fabs(rate) > kRateBound) {
                    const std::string named =
                        term > kRateBound ? "COMPDRVFORCETERM.METHANOL" : "RATE";
                    EXPECT_FALSE(report.converged) << "at " << Value(s, "E.IRXNMODEL.RATE.R1");
                    EXPECT_NE(report.message.find(named), std::string::npos) << report.message;
                    EXPECT_NE(report.message.find("1e+20"), std::string::npos) << report.message;
                    continue;
                }
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_LE(report.iterations, 10);
                EXPECT_FALSE(report.byBlocks);
                EXPECT_NEAR(Value(s, "E.IRXNMODEL.RATE.R1"), rate, 1e-9 * rate);
            }
}

} // namespace
