// The sensor sweep's rules, each on a table of states: which it refuses, and why.
#include "phase_property_sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace phase_property_rules {

using namespace sensor_sweep;

const System kHeptaneWater{"heptane/water", {"N-HEPTANE", "WATER"}, {0.5, 0.5}, 1.0, {}};
const System kBenzeneToluene{"benzene/toluene", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.01325, {}};
const System kWaterAtZero{"benzene/toluene, water at zero",
                          {"BENZENE", "TOLUENE", "WATER"},
                          {0.5, 0.5, 0.0},
                          1.01325,
                          {}};
const System kAir{"nitrogen/oxygen", {"NITROGEN", "OXYGEN"}, {0.79, 0.21}, 1.0, {}};

// "Liquid" of two configured liquids is refused where the routine's state holds no liquid: a
// vapour alone, or one at its dew point, where the liquids' fractions are roundings. Not where a
// liquid stands, nor where one liquid is named (its composition, present or incipient), nor where
// the configuration holds one liquid (the two-phase flash's, incipient above the dew point) or no
// vapour.
TEST(SensorSweepRules, NoLiquidRefusesTheLiquidsOfAStateThatHoldsNone) {
    struct Case {
        const System* system;
        const char* phases;
        Given given;
        const char* named;
        bool refused;
    };
    const Case cases[] = {
        {&kHeptaneWater, "Vapor-Liquid-Liquid", {"T", 120.0}, "Liquid", true},
        {&kHeptaneWater, "Vapor-Liquid-Liquid", {"VFR", 1.0}, "Liquid", true},
        {&kHeptaneWater, "Vapor-Liquid-FreeWater", {"VFR", 1.0}, "Liquid", true},
        {&kBenzeneToluene, "Vapor-Liquid-Liquid", {"VFR", 1.0}, "Liquid", true},
        {&kHeptaneWater, "Vapor-Liquid-Liquid", {"VFR", 0.5}, "Liquid", false},
        {&kHeptaneWater, "Vapor-Liquid-FreeWater", {"VFR", 0.0}, "Liquid", false},
        {&kHeptaneWater, "Vapor-Liquid-Liquid", {"T", 120.0}, "1st liquid", false},
        {&kHeptaneWater, "Vapor-Liquid", {"T", 120.0}, "Liquid", false},
        {&kHeptaneWater, "Liquid-FreeWater", {"T", 120.0}, "Liquid", false},
    };
    for (const Case& c : cases) {
        const Expected e = ExpectedOf(*c.system, c.phases, c.given, c.named, true);
        SCOPED_TRACE(std::string(c.system->name) + " on " + c.phases + " given " + c.given.member +
                     " " + std::to_string(c.given.value) + ", " + c.named + ": liquids' fraction " +
                     std::to_string(e.liquid));
        EXPECT_EQ(NoLiquid(c.phases, c.named, e.liquid).has_value(), c.refused);
        // Where the rule holds no liquid is named, and where it does not one is.
        EXPECT_EQ(e.named.empty(), c.refused);
    }
}

// The assay and pH routines, called directly, refuse a phase without water its pH and a light gas
// its cetane index, in their words; the first refusal in the sensor's order is the one named.
TEST(SensorSweepRules, PropertyRoutinesRefuseAPhaseInTheirWords) {
    struct Case {
        const System* system;
        std::vector<std::string> listed;
        const char* words; // "" where no routine refuses
    };
    const char* noWater = "S.SSENSOR.1 (RKProc_PPH): TX55IF_gpiph: the phase holds no water: no pH";
    const char* noCetane = "S.SSENSOR.1 (RKProc_PPROPZ): TX55IF_gpipz: the mid-boiling point is "
                           "below 0 C: no cetane index";
    const Case cases[] = {
        {&kBenzeneToluene, {"pH"}, noWater},
        {&kWaterAtZero, {"Specific Gravity (60/60 F)", "pH"}, noWater},
        {&kHeptaneWater, {"pH", "Watson UOP K-factor"}, ""},
        {&kAir, {"pH", "Cetane Number"}, noCetane},
        {&kAir, {"Specific Gravity (60/60 F)", "pH"}, noWater},
        {&kAir, {"Reid Vapor Pressure", "ASTM D86 Temperature"}, ""},
        {&kBenzeneToluene, {"Cetane Number", "ASTM D86 Temperature", "ASTM D1160 Temperature"}, ""},
    };
    for (const Case& c : cases) {
        std::string listed;
        for (const std::string& l : c.listed) listed += l + "; ";
        SCOPED_TRACE(std::string(c.system->name) + ": " + listed);
        const PropertyValues v =
            PropertyRoutines(*c.system, c.listed, c.system->z, 25.0, 50.0, 1.0);
        if (!*c.words) {
            EXPECT_FALSE(v.refusal) << v.refusal->words.front();
            EXPECT_EQ(v.values.size(), c.listed.size());
            continue;
        }
        ASSERT_TRUE(v.refusal);
        EXPECT_EQ(v.refusal->words, std::vector<std::string>{c.words});
    }
}

} // namespace phase_property_rules
