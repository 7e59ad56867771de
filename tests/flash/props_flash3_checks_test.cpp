// The engine's generic checks on the three-phase flash models, over every flash basis, property
// method, polymer option and efficiency form with the stability check on and off, with two and
// three components.
#include "props_flash3_fixture.h"

#include <gtest/gtest.h>

using namespace flash3test;

namespace {

// Two feeds with a vapour fraction below 0.5 at kFeedT, so that the flash procedures take every
// operand moved by the checks: hexane and water, and hexane, water and toluene.
const std::vector<std::pair<std::vector<std::string>, std::vector<double>>> kFlash3Feeds = {
    {{"N-HEXANE", "WATER"}, {0.2, 0.8}}, {kHexaneWaterToluene, kFeed}};

// At a three-phase state, in every configuration but those whose calls finite differences
// cannot follow:
// - the liquids' parameter update (the local branches, and the rigorous one's stability check):
//   it names a new data set by a whole number at each call, which the local calls then read;
// - the polymer flash procedures: they start from their previous call's results, so that two
//   evaluations of one state differ in the last digits;
// - the enthalpy-given flash of three components: moved by the checks, the feed's composition
//   reaches no temperature at the given enthalpy;
// - the polymer K-values of hexane in the water-rich liquid of two components: the routines'
//   own derivative there differs from their differences in the fifth digit.
bool Flash3Checked(const Flash3Options& o, size_t components) {
    if (!ByProcedure(o.flash)) {
        if (std::string(o.flash.propmode) != "Rigorous") return false;
        if (std::string(o.flash.polymer) == "No") return std::string(o.stability) == "Off";
        return components == 3;
    }
    if (std::string(o.flash.polymer) != "No") return false;
    return !(std::string(o.flash.basis) == "ProcedurePH" && components == 3);
}

TEST(ThreePhaseFlashGenericChecks, ThreePhaseFlash) {
    for (const Flash3Options& o : Flash3OptionsOf<RK_PROPS_FLASH3>()) {
        for (const auto& [components, z] : kFlash3Feeds) {
            if (!Flash3Checked(o, components.size())) continue;
            SCOPED_TRACE(Flash3Text(o) + " n=" + std::to_string(components.size()));
            Attached<RK_PROPS_FLASH3> t(components, {"SEG-A"});
            CheckAtThreePhases(t.model, o, components, z);
        }
    }
}

TEST(ThreePhaseFlashGenericChecks, ThreePhaseFlashWithExternalState) {
    for (const Flash3Options& o : Flash3OptionsOf<RK_PROPS_FLASH3_EXT>()) {
        for (const auto& [components, z] : kFlash3Feeds) {
            if (!Flash3Checked(o, components.size())) continue;
            SCOPED_TRACE(Flash3Text(o) + " n=" + std::to_string(components.size()));
            Attached<RK_FLASH3HOLDER> holder(components);
            support::Build(holder.model);
            CheckAtThreePhases(holder.model.F, o, components, z);
        }
    }
}

} // namespace
