// Water with each hydrocarbon that forms a second liquid with it, swept on the configurations
// with two liquids: lean, even and rich in water, at 1, 3 and 10 bar, given the temperature, a
// vapour fraction from 0 to 1 or the enthalpy on each flash basis, on the stream and on the lone
// three-phase and free-water flashes given their temperature and vapour fraction. Each point
// converges to the property routine's own answer for its given values, or is refused naming the
// object and why, unless it falls in a known class (WaterKnownClasses, each with its cause). The
// sanitized build runs every tenth point.
#include "sweep/phase_space_water.h"

#include <gtest/gtest.h>

#include <vector>

namespace phase_space {
namespace {

class WaterPhaseSpace : public ::testing::TestWithParam<size_t> {};

TEST_P(WaterPhaseSpace, EachPointSolvesToTheRoutinesStateOrIsRefused) {
    const std::vector<const System*> systems = WaterGroup(GetParam());
    std::vector<Swept> points;
    for (const System* system : systems) {
        for (const Point& p : WaterPointsOf(*system, kSlice))
            points.push_back({p, "", phase_space::Run});
        for (const LonePoint& lone : WaterLonePointsOf(*system, kSlice))
            points.push_back(OnItsOwn(lone));
    }
    Sweep(WaterGroupName(GetParam()), systems, points, WaterKnownClasses());
}

INSTANTIATE_TEST_SUITE_P(Hydrocarbons, WaterPhaseSpace,
                         ::testing::Range<size_t>(0, WaterGroupCount()));

} // namespace
} // namespace phase_space
