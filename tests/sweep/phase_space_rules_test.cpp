// The sweeps' rules of refusal, each on a small table of points: which it refuses and why, and the
// words and quantity a refusal by it must carry. Each rule is the sweep's own, computed from the
// routine called directly, a bound the models name, or the package's properties.
#include "support/phase_space_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace phase_space {
namespace {

const System kBenzeneToluene{"benzene/toluene", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.01325, {}};
const System kAboveCritical{
    "benzene/toluene at 300 bar", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 300.0, {}};
const System kHydrogenMethane{"hydrogen/methane", {"HYDROGEN", "METHANE"}, {0.5, 0.5}, 1.0, {}};
const System kWater{"water", {"WATER"}, {1.0}, 1.01325, {}};
const System kHeptaneWater{"heptane/water", {"N-HEPTANE", "WATER"}, {0.5, 0.5}, 1.0, {}};
const System kMethaneWater{"methane/water", {"METHANE", "WATER"}, {0.5, 0.5}, 1.0, {}};
const System kMethaneWaterAt3Bar{
    "methane/water at 3 bar", {"METHANE", "WATER"}, {0.5, 0.5}, 3.0, {}};
const System kBenzeneWater{"benzene/water", {"BENZENE", "WATER"}, {0.1, 0.9}, 1.0, {}};
const System kDryMethane{"methane/water 1/0 at 0.3 bar", {"METHANE", "WATER"}, {1.0, 0.0}, 0.3, {}};
const System kTolueneWater{"toluene/water", {"TOLUENE", "WATER"}, {0.1, 0.9}, 1.0, {}};

struct Case {
    const System* system;
    const char* phases;
    const char* basis;
    Given given;
    double value;
    double temperature; // given with a vapour fraction (degC)
    bool refused;       // whether the rule refuses the point
    const char* why;    // what its account holds where it does
};

// The rules refusing `c` (its reference the routine's flash, as the sweep finds it).
std::vector<Refusal> RulesOf(const Case& c) {
    const Point p{c.system,      c.phases,     c.basis,           c.given,          c.value,
                  c.temperature, Path::kFresh, kDefaultSmoothing, kDefaultTolerance};
    std::string why;
    const std::optional<Reference> r =
        ReferenceOf(*c.system, c.phases, c.given, c.value, why, 0.0, c.temperature);
    return RulesRefusing(p, r, why);
}

void ExpectRule(Rule rule, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system->name) + ", " + c.phases + ", " + c.basis + ", " +
                     GivenName(c.given) + " = " + std::to_string(c.value));
        const std::vector<Refusal> rules = RulesOf(c);
        const auto by = std::find_if(rules.begin(), rules.end(),
                                     [&](const Refusal& r) { return r.rule == rule; });
        EXPECT_EQ(by != rules.end(), c.refused);
        if (by != rules.end() && c.why) {
            EXPECT_NE(by->why.find(c.why), std::string::npos) << by->why;
        }
    }
}

constexpr double kNone = 0.0;

TEST(SweepRules, TheRoutineRefusesTheStateGiven) {
    ExpectRule(Rule::kRoutineRefuses,
               {{&kAboveCritical, "Vapor-Liquid", "Equation", Given::kVapourFraction, 0.0, kNone,
                 true, "no bubble point at 300 bar"},
                {&kWater, "Vapor-Liquid", "ProcedureTV", Given::kTemperatureVapourFraction, 0.5,
                 25.0, false, nullptr},
                {&kBenzeneToluene, "Vapor-Liquid", "Equation", Given::kVapourFraction, 0.0, kNone,
                 false, nullptr}});
}

TEST(SweepRules, AVapourFractionWhereTheConfigurationHoldsNoVapour) {
    ExpectRule(Rule::kNoVapourFraction,
               {{&kBenzeneToluene, "Vapor-Only", "Equation", Given::kVapourFraction, 0.5, kNone,
                 true, "\"Vapor-Only\""},
                {&kHeptaneWater, "Liquid-FreeWater", "Equation", Given::kMassVapourFraction, 0.5,
                 kNone, true, "\"Liquid-FreeWater\""},
                {&kBenzeneToluene, "Vapor-Liquid", "Equation", Given::kVapourFraction, 0.5, kNone,
                 false, nullptr},
                {&kBenzeneToluene, "Vapor-Only", "Equation", Given::kTemperature, 120.0, kNone,
                 false, nullptr}});
}

TEST(SweepRules, AWideVapourFractionWhoseAbsentPhaseFallsShortByOne) {
    ExpectRule(Rule::kWideFractionUnreached,
               {{&kBenzeneToluene, "Vapor-Liquid", "Equation", Given::kVapourFraction, -1.0, kNone,
                 true, "-1"},
                {&kBenzeneToluene, "Vapor-Liquid", "Equation", Given::kVapourFraction, 2.0, kNone,
                 true, "2"},
                {&kHeptaneWater, "Vapor-Liquid-Liquid", "Equation", Given::kVapourFraction, 1001.0,
                 kNone, true, "1001"},
                {&kHeptaneWater, "Vapor-Liquid-Liquid", "Equation", Given::kVapourFraction, 2.0,
                 kNone, false, nullptr},
                {&kBenzeneToluene, "Vapor-Liquid", "Equation", Given::kVapourFraction, 1.5, kNone,
                 false, nullptr}});
}

TEST(SweepRules, AStateBelowTheModelsLowerBoundOnT) {
    ExpectRule(Rule::kBelowLowestTemperature,
               {{&kHydrogenMethane, "Vapor-Liquid", "Equation", Given::kVapourFraction, 0.2, kNone,
                 true, "below the models' lower bound on T"},
                {&kHydrogenMethane, "Vapor-Liquid", "Equation", Given::kTemperature, -200.0, kNone,
                 false, nullptr}});
}

TEST(SweepRules, APressureFoundBelowTheModelsLowerBoundOnP) {
    ExpectRule(Rule::kBelowLowestPressure,
               {{&kWater, "Vapor-Liquid", "Equation", Given::kTemperatureVapourFraction, 0.5, -90.0,
                 true, "below the models' lower bound on P"},
                {&kWater, "Vapor-Liquid", "Equation", Given::kTemperatureVapourFraction, 0.5, 25.0,
                 false, nullptr}});
}

// At 3 bar and -156.43 degC the routine puts water's K-value in the water-rich liquid at 5.4e-15,
// below the bound, but that liquid is present and, its K-value held at the bound, the liquid's
// sum y / K (1.99 at the routine's K-values) stays at 1.07, above 1: its factor max(0, 1 - sum y /
// K) stays 0, and the rows hold the state. Ten kelvin colder it falls below 1.
TEST(SweepRules, AKValueBelowItsTypesBoundWhereALiquidsClosureDividesByIt) {
    ExpectRule(Rule::kKValueBelowItsType,
               {{&kMethaneWater, "Vapor-Liquid-Liquid", "Procedure", Given::kTemperature, -190.0,
                 kNone, true, "K-value of WATER"},
                {&kMethaneWaterAt3Bar, "Vapor-Liquid-Liquid", "Procedure", Given::kTemperature,
                 -156.43, kNone, false, nullptr},
                {&kMethaneWaterAt3Bar, "Vapor-Liquid-Liquid", "ProcedurePH", Given::kTemperature,
                 -166.43, kNone, true, "K-value of WATER"},
                {&kMethaneWater, "Vapor-Liquid-Liquid", "Equation", Given::kTemperature, -190.0,
                 kNone, false, nullptr},
                {&kMethaneWater, "Vapor-Liquid-Liquid", "Procedure", Given::kTemperature, 25.0,
                 kNone, false, nullptr},
                // A dry feed's vapour holds no water: the free water's closure, y / K of its
                // water, is 0 at any K-value (1e-17 here).
                {&kDryMethane, "Vapor-Liquid-FreeWater", "Procedure", Given::kTemperature, -175.0,
                 kNone, false, nullptr}});
}

TEST(SweepRules, AProceduresVapourFractionBeyondZeroAndOne) {
    ExpectRule(
        Rule::kFractionBeyondProcedure,
        {{&kWater, "Vapor-Liquid", "ProcedurePV", Given::kTemperature, 40.0, kNone, true,
          "\"ProcedurePV\""},
         {&kBenzeneToluene, "Vapor-Liquid", "ProcedureTV", Given::kTemperature, 120.0, kNone, true,
          "\"ProcedureTV\""},
         {&kBenzeneToluene, "Vapor-Liquid", "ProcedurePV", Given::kVapourFraction, 1.5, kNone, true,
          nullptr},
         {&kBenzeneToluene, "Vapor-Liquid", "ProcedurePV", Given::kTemperature, 95.0, kNone, false,
          nullptr},
         {&kWater, "Vapor-Liquid", "Procedure", Given::kTemperature, 40.0, kNone, false, nullptr}});
}

TEST(SweepRules, NoOrganicLiquidBesideFreeWaterWhereTheWaterRichOneWouldForm) {
    // Beside its free water at a vapour fraction of 0.5, the vapour of benzene/water 0.1/0.9 holds
    // no liquid rich in benzene in equilibrium with it; toluene's holds one.
    ExpectRule(Rule::kNoOrganicLiquid,
               {{&kBenzeneWater, "Vapor-Liquid-FreeWater", "Equation", Given::kVapourFraction, 0.5,
                 kNone, true, "sum y / K1 = 1.0001811"},
                {&kBenzeneWater, "Vapor-Liquid-FreeWater", "SmoothEquation", Given::kVapourFraction,
                 0.5, kNone, true, "sum y / K1 = 1.0001811"},
                {&kTolueneWater, "Vapor-Liquid-FreeWater", "Equation", Given::kVapourFraction, 0.5,
                 kNone, false, nullptr},
                {&kBenzeneWater, "Vapor-Liquid-FreeWater", "Procedure", Given::kVapourFraction, 0.5,
                 kNone, false, nullptr},
                {&kBenzeneWater, "Vapor-Liquid-Liquid", "Equation", Given::kVapourFraction, 0.5,
                 kNone, false, nullptr}});
}

TEST(SweepRules, TheLiquidsInEquilibriumWithAVapourAreTheScansRoots) {
    // Toluene/water's vapour 0.2/0.8 at 93.52 degC and 1 bar: a toluene-rich liquid short of
    // forming, and the water-rich one just past it; benzene's, the water-rich one alone.
    const std::vector<LiquidRoot> toluene = LiquidRoots(kTolueneWater, 93.522755, 1.0, {0.2, 0.8});
    ASSERT_EQ(toluene.size(), 2u);
    EXPECT_NEAR(toluene[0].x[1], 0.999858, 1e-6);
    EXPECT_NEAR(toluene[0].sum, 1.000142, 1e-6);
    EXPECT_NEAR(toluene[1].x[0], 0.982011, 1e-6);
    EXPECT_NEAR(toluene[1].sum, 0.335452, 1e-6);
    const std::vector<LiquidRoot> benzene = LiquidRoots(kBenzeneWater, 93.522755, 1.0, {0.2, 0.8});
    ASSERT_EQ(benzene.size(), 1u);
    EXPECT_GT(benzene[0].x[1], 0.5);
}

// A refusal's message against the rules: it names the object and carries the words of one rule,
// and the quantity it states is the rule's.
TEST(SweepRules, ARefusalCarriesTheWordsAndTheQuantityOfARule) {
    const std::vector<Refusal> organic = {{Rule::kNoOrganicLiquid,
                                           "no organic liquid",
                                           {{"X1", "sum y / K1 = "}},
                                           "sum y / K1 = ",
                                           1.000181123,
                                           1e-8}};
    const struct {
        const char* message;
        bool justified;
    } kMessages[] = {
        {"S.PFLASH2W.1: X1: ... its sum y / K1 = 1.000181123 above 1", true},
        {"S.PFLASH2W.1: X1: ... its sum y / K1 = 1.00018 above 1", false},
        {"S.PFLASH2W.1: X1: the organic liquid stands off its equilibrium with the vapour", false},
        {"F: X1: ... its sum y / K1 = 1.000181123 above 1", false},
        {"the system is not square", false},
    };
    for (const auto& m : kMessages)
        EXPECT_EQ(Unjustified(m.message, "S", organic).empty(), m.justified) << m.message;
}

} // namespace
} // namespace phase_space
