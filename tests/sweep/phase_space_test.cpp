// The phase space of the material stream, swept: every component system on every phase
// configuration it can occupy, every flash basis, temperatures across each phase boundary,
// vapour fractions molar and by mass, enthalpies in each region, each reached fresh from the
// defaults, by a re-solve after a move, or with the stream's sensor on. Each point converges to
// the property routine's own answer for its given values, or is refused naming the stream and
// why; a point of a known class (KnownClasses, each with its cause) may fail. A converged state
// that is not the routine's always fails. The sanitized build runs every tenth point.
#include "sweep/phase_space_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace phase_space {
namespace {

class PhaseSpace : public ::testing::TestWithParam<size_t> {};

TEST_P(PhaseSpace, EachPointSolvesToTheRoutinesStateOrIsRefused) {
    const System& system = Systems()[GetParam()];
    std::vector<Swept> points;
    for (const Point& p : PointsOf(system, kSlice)) points.push_back({p, "", phase_space::Run});
    SweepSystem(system, points, KnownClasses());
}

TEST(PhaseSpaceKnownClasses, EachNamesASystemOfTheSweep) {
    for (const KnownClass& k : KnownClasses()) {
        const bool named = std::any_of(Systems().begin(), Systems().end(), [&](const System& s) {
            const std::vector<const KnownClass*> of = KnownClassesOf(s);
            return std::find(of.begin(), of.end(), &k) != of.end();
        });
        EXPECT_TRUE(named) << Row(k);
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, PhaseSpace, ::testing::Range<size_t>(0, Systems().size()));

} // namespace
} // namespace phase_space
