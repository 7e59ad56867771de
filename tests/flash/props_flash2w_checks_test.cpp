// The engine's generic checks on the three free-water flash models, over every flash basis,
// property method, polymer option and efficiency form, with two and three components.
#include "props_flash2w_fixture.h"

#include <gtest/gtest.h>

using namespace flash2wtest;

namespace {

// Two feeds with a vapour fraction below 0.5 at kFeedT, so that the flash procedures take every
// operand moved by the checks: hexane and water (with no organic liquid), and the three-phase
// feed.
const std::vector<std::pair<std::vector<std::string>, std::vector<double>>> kFreeWaterFeeds = {
    {{"N-HEXANE", "WATER"}, {0.2, 0.8}}, {kHexaneWaterToluene, kFeed}};

// At the routines' three-phase state, in every configuration but three kinds:
// - the local branches: the local calls read the data set their parameter update names by a
//   whole number, which finite differences cannot move (checked on their structure and on the
//   driver);
// - the polymer flash procedures: they start from their previous call's results, and the
//   routines' flash stops within its tolerance of the solution, so that two evaluations of one
//   state differ in the last digits and no group can give group 0's bits;
// - the enthalpy-given flash of three components: moved by the checks, the feed's composition
//   reaches no temperature at the given enthalpy, and the failing call leaves the rows after it
//   unwritten.
bool Checked(const Options& o, size_t components) {
    const bool procedure = ByProcedure(o);
    if (!procedure) return std::string(o.propmode) == "Rigorous";
    if (std::string(o.polymer) != "No") return false;
    return !(std::string(o.basis) == "ProcedurePH" && components == 3);
}

template <class M> void CheckFreeWaterFlash() {
    for (const Options& o : OptionsOf<M>()) {
        for (const auto& [components, z] : kFreeWaterFeeds) {
            if (!Checked(o, components.size())) continue;
            SCOPED_TRACE(Text(o) + " n=" + std::to_string(components.size()));
            Attached<M> t(components, {"SEG-A"});
            SetUpAs(t.model, o);
            SetThreePhaseState(t.model, components, z, o);
            support::CheckEquations(t.model);
        }
    }
}

TEST(FreeWaterFlashGenericChecks, FreeWaterFlash) {
    CheckFreeWaterFlash<RK_PROPS_FLASH2W>();
}

TEST(FreeWaterFlashGenericChecks, FreeWaterFlashWithEntropy) {
    CheckFreeWaterFlash<RK_PROPS_FLASH2W_ENTR>();
}

TEST(FreeWaterFlashGenericChecks, FreeWaterFlashWithExternalState) {
    for (const Options& o : OptionsOf<RK_PROPS_FLASH2W_EXT>()) {
        for (const auto& [components, z] : kFreeWaterFeeds) {
            if (!Checked(o, components.size())) continue;
            SCOPED_TRACE(Text(o) + " n=" + std::to_string(components.size()));
            Attached<RK_FLASH2WHOLDER> holder(components);
            support::Build(holder.model);
            RK_PROPS_FLASH2W_EXT& f = holder.model.F;
            SetUpAs(f, o);
            SetThreePhaseState(f, components, z, o);
            support::CheckEquations(f);
        }
    }
}

} // namespace
