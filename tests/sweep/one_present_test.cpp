// Streams that list several components but hold one, swept: water beside each other component of
// the package at 0, and each hydrocarbon of the water sweep beside water at 0, each listed in both
// orders, at 0.3, 1, 3 and 10 bar, on "Vapor-Liquid-Liquid" and "Vapor-Liquid-FreeWater". Each is
// given a vapour fraction of 0, 0.5 and 1, its temperature 0.1, 1 and 10 K either side of its
// boiling point, or the enthalpy of one of those states, on each flash basis that takes what is
// given. Each point solves from the library's defaults to the property routine's own state, in 10
// Newton steps at most and without the blocks (a third then re-solved as it stands, in a step at
// most), or is refused before any step by a rule of the sweep's own. No class of point is excused.
// The sanitized build runs a slice of the points.
#include "sweep/phase_space_one_present.h"
#include "sweep/phase_space_sweep.h"

#include <gtest/gtest.h>

#include <vector>

namespace phase_space {
namespace {

class OnePresentPhaseSpace : public ::testing::TestWithParam<size_t> {};

TEST_P(OnePresentPhaseSpace, EachPointSolvesToTheRoutinesStateOrIsRefused) {
    const std::vector<const System*> systems = OnePresentGroup(GetParam());
    std::vector<Swept> points;
    for (const System* system : systems)
        for (const Point& p : OnePresentPointsOf(*system, kSlice))
            points.push_back({p, "", phase_space::Run});
    Sweep(OnePresentGroupName(GetParam()), systems, points, {});
}

INSTANTIATE_TEST_SUITE_P(OneComponent, OnePresentPhaseSpace,
                         ::testing::Range<size_t>(0, OnePresentGroupCount()));

} // namespace
} // namespace phase_space
