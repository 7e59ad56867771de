// The phase space of the material stream, swept: every component system on every phase
// configuration it can occupy, every flash basis, temperatures across each phase boundary,
// vapour fractions molar and by mass, enthalpies in each region, each reached fresh from the
// defaults, by a re-solve after a move or as it stands, or with the stream's sensor on. Each
// point converges to the property routine's own answer for its given values, or is refused naming
// the stream and why; a point of a known class (KnownClasses, each with its cause) may fail. A
// converged state that is not the routine's always fails. The sanitized build runs every tenth
// point.
#include "sweep/phase_space_pairs.h"
#include "sweep/phase_space_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace phase_space {
namespace {

// Each point of `points` run on the stream.
std::vector<Swept> OnTheStream(const std::vector<Point>& points) {
    std::vector<Swept> swept;
    for (const Point& p : points) swept.push_back({p, "", phase_space::Run});
    return swept;
}

// A test per hand-picked system, then one per group of the generated pairs.
class PhaseSpace : public ::testing::TestWithParam<size_t> {};

TEST_P(PhaseSpace, EachPointSolvesToTheRoutinesStateOrIsRefused) {
    if (GetParam() < Systems().size()) {
        const System& system = Systems()[GetParam()];
        Sweep(system.name, {&system}, OnTheStream(PointsOf(system, kSlice)), KnownClasses());
        return;
    }
    const size_t group = GetParam() - Systems().size();
    const std::vector<const System*> pairs = PairGroup(group);
    std::vector<Point> points;
    for (const System* pair : pairs) {
        const std::vector<Point> of = PairPointsOf(*pair, kSlice);
        points.insert(points.end(), of.begin(), of.end());
    }
    Sweep(PairGroupName(group), pairs, OnTheStream(points), KnownClasses());
}

TEST(PhaseSpaceKnownClasses, EachNamesASystemOfTheSweep) {
    const auto names = [](const std::vector<System>& systems, const KnownClass& k) {
        return std::any_of(systems.begin(), systems.end(), [&](const System& s) {
            const std::vector<const KnownClass*> of = KnownClassesOf(s);
            return std::find(of.begin(), of.end(), &k) != of.end();
        });
    };
    for (const KnownClass& k : KnownClasses())
        EXPECT_TRUE(names(Systems(), k) || names(PairSystems(), k)) << Row(k);
}

INSTANTIATE_TEST_SUITE_P(Systems, PhaseSpace,
                         ::testing::Range<size_t>(0, Systems().size() + PairGroupCount()));

} // namespace
} // namespace phase_space
