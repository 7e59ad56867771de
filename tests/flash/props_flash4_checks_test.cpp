// The engine's generic checks on the four-phase polymer flash inside its enclosing model, with
// two and three components, without polymers, with a polymer component, with MONSET's
// vapour-polymer equilibrium and with the damped parameter update.
#include "properties/flash/four_phase/flash4_calls.h"

#include "props_flash4_fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

using namespace flash4test;

namespace {

// The calls that read the local data set, and its parameter update: it fits the data set anew at
// every evaluation, under a whole number the local calls read, so that finite differences
// follow neither (checked on their structure and on the driver).
std::set<int> Flash4LocalCalls() {
    const tolvane::flash3::Calls& c = tolvane::flash4::kFlash4;
    std::set<int> ids = {c.locVapourEnthalpy, c.locVapourDensity, c.locMolWeightVapour};
    for (const auto* pair : {&c.locParameters, &c.locVaporization, &c.locLiquidEnthalpy,
                             &c.locLiquidMassDensity, &c.locMolWeightLiquid, &c.locKValues})
        ids.insert(std::begin(*pair), std::end(*pair));
    return ids;
}

TEST(FourPhaseFlashGenericChecks, FourPhaseFlash) {
    const struct {
        std::vector<std::string> components;
        std::vector<double> z;
        Flash4Sets sets;
    } kCases[] = {
        {{"N-HEXANE", "WATER"}, {0.2, 0.8}, {}},
        {kHexaneWaterToluene, kFeed, {}},
        {kHexaneWaterToluene, kFeed, {{"TOLUENE"}, {"N-HEXANE"}}},
        {kHexaneWaterToluene, kFeed, {{}, {"WATER"}, "On"}},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE("n=" + std::to_string(k.components.size()) + " polymers " +
                     std::to_string(k.sets.polymers.size()) + " monomers " +
                     std::to_string(k.sets.monomers.size()));
        Flash4Holder holder(k.components, k.sets.polymers);
        SetUpFlash4(holder.F(), k.sets);
        SetFlash4State(holder.model, k.components, k.z);
        support::CheckEquations(holder.F(), {}, Flash4LocalCalls());
    }
}

} // namespace
