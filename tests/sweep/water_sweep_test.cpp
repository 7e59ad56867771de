// Water beside each hydrocarbon that forms a second liquid with it, and beside three mixtures of
// them, swept on the configurations with two liquids: water 0.5, 0.8, 0.9 and 0.95 of the feed,
// at 1, 3 and 10 bar. The stream is given its temperature 1 mK and 0.1 K either side of each phase
// boundary and within each band, the enthalpy of each of those states, and vapour fractions from
// 0 to 1 and the dry feed's share, on each flash basis, each quantity moved along its values on
// one build as a user moves it; beside that grid, water 0.1 of the feed at each pressure and at 30
// bar, and 0.5 and 0.9 at 30 bar, each on one basis turning over the systems (the dry feed's share
// on each). The lone three-phase and free-water flashes are given their temperature and vapour
// fraction. Each point converges to the property routine's own answer for its given values, or is
// refused before any step, naming the object and the quantity of a rule of the sweep's own. The
// sanitized build runs every sixtieth point of each system.
#include "sweep/phase_space_water.h"

#include <gtest/gtest.h>

#include <vector>

namespace phase_space {
namespace {

class WaterPhaseSpace : public ::testing::TestWithParam<size_t> {};

TEST_P(WaterPhaseSpace, EachPointSolvesToTheRoutinesStateOrIsRefused) {
    const std::vector<const System*> systems = WaterGroup(GetParam());
    std::vector<Swept> points;
    std::vector<Chained> chains;
    for (const System* system : systems) {
        for (std::vector<Point>& chain : WaterChainsOf(*system, kSlice))
            chains.push_back({std::move(chain), "", RunChain});
        for (const LonePoint& lone : WaterLonePointsOf(*system, kSlice))
            points.push_back(OnItsOwn(lone));
    }
    Sweep(WaterGroupName(GetParam()), systems, points, chains, {});
}

INSTANTIATE_TEST_SUITE_P(Hydrocarbons, WaterPhaseSpace,
                         ::testing::Range<size_t>(0, WaterGroupCount()));

} // namespace
} // namespace phase_space
