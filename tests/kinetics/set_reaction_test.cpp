// A reaction entered in one call: the point E over the configuration CFG at its fixed state,
// built and solved from the library's defaults, reacts at the rate the power law gives by hand
// (k0 T^n exp(-E / (R T)) times the ideal gas's molarities to their powers, per hour), and holds
// the constant of the package's Gibbs energies, the routine called directly. A reaction that is
// none is refused before anything is set, naming why; a variable is given in one call.
#include "props/units.h"
#include "reaction_equilibria.h"
#include "reaction_sheet.h"
#include "sim/reaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kinsheet;

// E over CFG, which holds `reaction` alone, at `celsius` and `bar` with the mole fractions `z`,
// built and solved from the defaults in a few steps: false (with a failure) otherwise.
bool Solved(ReactionSheet& s, const sim::Reaction& reaction, double celsius, double bar,
            const Coefficients& z) {
    EXPECT_TRUE(s.sheet.SetReaction("CFG", reaction)) << s.sheet.Error();
    s.AddEntry("UVORXNRATE");
    FixState(s, z);
    s.Make({Number("E.T", celsius), Number("E.P", bar)});
    return BuildsAndSolvesInAFewSteps(s);
}

struct PowerLawCase {
    const char* name;
    Coefficients coefficients;
    Coefficients exponents; // as entered; none: each reactant to its coefficient's size
    Coefficients powers;    // the powers of the rate by hand
    double preExponential, activationEnergy, temperatureExponent, celsius, bar;
    Coefficients z;
};

TEST(SetReaction, APowerLawReactsAtTheRateWorkedByHand) {
    const Coefficients coupling = {{"METHANOL", -2.0}, {"ETHANOL", 1.0}, {"WATER", 1.0}};
    const Coefficients couplingZ = {{"WATER", 0.2}, {"METHANOL", 0.3}, {"ETHANOL", 0.5}};
    const Coefficients combustion = {
        {"METHANE", -1.0}, {"OXYGEN", -2.0}, {"CARBON-DIOXIDE", 1.0}, {"WATER", 2.0}};
    const Coefficients combustionZ = {
        {"METHANE", 0.1}, {"OXYGEN", 0.3}, {"CARBON-DIOXIDE", 0.2}, {"WATER", 0.4}};
    const PowerLawCase cases[] = {
        {"elementary, its powers the coefficients",
         coupling,
         {},
         {{"METHANOL", 2.0}},
         40.0,
         0.02,
         0.0,
         150.0,
         2.0,
         couplingZ},
        {"powers given, one of a product",
         combustion,
         {{"METHANE", 1.0}, {"WATER", 0.5}},
         {{"METHANE", 1.0}, {"WATER", 0.5}},
         1e6,
         0.08,
         0.0,
         726.85,
         1.0,
         combustionZ},
        {"a temperature exponent",
         combustion,
         {{"METHANE", 0.7}, {"OXYGEN", 1.3}},
         {{"METHANE", 0.7}, {"OXYGEN", 1.3}},
         3e2,
         0.05,
         1.5,
         500.0,
         5.0,
         combustionZ},
    };
    for (const PowerLawCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reaction r;
        r.name = "R1";
        r.coefficients = c.coefficients;
        r.exponents = c.exponents;
        r.preExponential = c.preExponential;
        r.activationEnergy = c.activationEnergy;
        r.temperatureExponent = c.temperatureExponent;
        std::vector<std::string> components;
        for (const auto& [component, x] : c.z) components.push_back(component);
        ReactionSheet s(components);
        if (!Solved(s, r, c.celsius, c.bar, c.z)) continue;
        const double kelvin = c.celsius + 273.15;
        double rate = 3600.0 * c.preExponential * std::pow(kelvin, c.temperatureExponent) *
                      std::exp(-c.activationEnergy * 1e6 / (8.31433 * kelvin));
        for (const auto& [component, power] : c.powers)
            for (const auto& [zc, x] : c.z)
                if (zc == component)
                    rate *= std::pow(x * c.bar * 1e5 / (props::kGasConstantJ * kelvin), power);
        EXPECT_NEAR(Value(s, "E.IRXNMODEL.RATE.R1"), rate, 1e-8 * rate);
        for (const auto& [component, nu] : c.coefficients)
            EXPECT_NEAR(Value(s, "E.RATE." + component), nu * rate, 1e-8 * rate) << component;
    }
}

// An equilibrium reaction on the rigorous constant, CO2 + 3 H2 = CH3OH + H2O at 250 C and 10 bar,
// held at its equilibrium by the methanol: its constant is the package's, and the methanol the
// hand solution z(METHANOL) = K z(CO2) z(H2)^3 (P / 1 bar)^2 / z(WATER).
TEST(SetReaction, AnEquilibriumReactionHoldsTheConstantOfTheGibbsEnergies) {
    sim::Reaction r;
    r.name = "R1";
    r.law = "Equil";
    r.keqMethod = "Rigorous";
    r.coefficients = kMethanolSynthesis;
    ReactionSheet s(MethanolSynthesisComponents());
    ASSERT_TRUE(s.sheet.SetReaction("CFG", r)) << s.sheet.Error();
    s.AddEntry("UVORXNRATE");
    FixState(s, {{"CARBON-DIOXIDE", 0.2}, {"HYDROGEN", 0.6}, {"METHANOL", 0.15}, {"WATER", 0.05}});
    s.Make({Number("E.T", 250.0), Number("E.P", 10.0)});
    if (!SolveForMethanolAtEquilibrium(s)) return;
    const double lnK = GibbsLnK(kMethanolSynthesis, 250.0);
    EXPECT_NEAR(Value(s, "E.IRXNMODEL.LNKEQ.R1"), lnK, 1e-9 * std::fabs(lnK));
    const double methanol = std::exp(lnK) * 0.2 * std::pow(0.6, 3) * 10.0 * 10.0 / 0.05;
    EXPECT_NEAR(Value(s, "E.Z.METHANOL"), methanol, 1e-8 * methanol);
}

TEST(SetReaction, AReactionThatIsNoneIsRefusedWithNothingSet) {
    const double nan = std::nan("");
    struct Case {
        std::string name;
        Coefficients coefficients, exponents;
        const char* why;
    };
    const Case cases[] = {
        {"", {{"METHANOL", -2.0}, {"ETHANOL", 1.0}}, {}, "the reaction has no name"},
        {"R1", {{"METHANOL", -2.0}}, {}, "it has no product"},
        {"R1", {{"ETHANOL", 1.0}, {"WATER", 1.0}}, {}, "it has no reactant"},
        {"R1", {}, {}, "it has no reactant"},
        {"R1", {{"METHANOL", -2.0}, {"ETHANOL", 0.0}, {"WATER", 1.0}}, {}, "ETHANOL's coefficient"},
        {"R1", {{"METHANOL", nan}, {"ETHANOL", 1.0}}, {}, "METHANOL's coefficient"},
        {"R1", {{"METHANOL", -2.0}, {"ETHANOL", 1.0}, {"METHANOL", 1.0}}, {}, "METHANOL has two"},
        {"R1",
         {{"METHANOL", -2.0}, {"ETHANOL", 1.0}},
         {{"METHANOL", 1.0}, {"METHANOL", 2.0}},
         "METHANOL has two exponents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ReactionSheet s;
        sim::Flowsheet& sheet = s.sheet;
        sim::Reaction r;
        r.name = c.name;
        r.coefficients = c.coefficients;
        r.exponents = c.exponents;
        EXPECT_FALSE(sheet.SetReaction("CFG", r));
        EXPECT_NE(sheet.Error().find(c.why), std::string::npos) << sheet.Error();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        EXPECT_EQ(sheet.Find("CFG.RXNPARAM.R1"), nullptr);
        EXPECT_EQ(sheet.Find("CFG.RXNLIST.1"), nullptr);
    }
}

// A setting the flowsheet refuses stops the call, naming its path; a variable given in one call
// is fixed at its value, and a path that is no variable is refused with nothing set.
TEST(SetReaction, ARefusedSettingAndAGivenVariableSayWhatHappened) {
    sim::Library library(TOLVANE_LIBRARY_PATH);
    sim::Flowsheet sheet(&library);
    sim::Reaction r;
    r.name = "R1";
    r.coefficients = kMethanolCoupling;
    EXPECT_FALSE(sheet.SetReaction("NOCFG", r));
    EXPECT_NE(sheet.Error().find("NOCFG.RXNSET"), std::string::npos) << sheet.Error();

    ASSERT_TRUE(sheet.Add("UVORXNRATE", "E")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("E", kComponents)) << sheet.Error();
    ASSERT_TRUE(sheet.SetFixed("E.T", 150.0)) << sheet.Error();
    const auto* t = dynamic_cast<const RK_Variable*>(sheet.Find("E.T"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Real(), 150.0);
    EXPECT_EQ(t->CurrSpec(), RK_FIXED);
    const auto* phase = dynamic_cast<const RK_VarParam*>(sheet.Find("E.PHASE"));
    ASSERT_NE(phase, nullptr);
    const std::string before = phase->String();
    EXPECT_FALSE(sheet.SetFixed("E.PHASE", 1.0));
    EXPECT_NE(sheet.Error().find("E.PHASE"), std::string::npos) << sheet.Error();
    EXPECT_EQ(phase->String(), before);
}

} // namespace
