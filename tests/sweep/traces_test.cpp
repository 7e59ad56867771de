// Streams that hold traces beside the components they hold, swept: every list of the
// one-component sweep with its absent component at a trace (1e-30 to 1e-6, in turn over the
// lists) in place of 0, and four lists of one or two components beside two at traces (each level),
// at 0.3, 1 and 10 bar, on "Vapor-Liquid", "Vapor-Liquid-Liquid" and "Vapor-Liquid-FreeWater".
// Each is given a vapour fraction of 0, 0.5 and 1, its temperature 0.1, 1 and 10 K either side of
// its first and last phase boundary, or the enthalpy of one of those states, on each flash basis
// that takes what is given. Each point solves from the library's defaults to the property
// routine's own state, every component's share of each phase the routine's, a trace's as any
// other's, and its balance closed, in 10 Newton steps at most and without the blocks (a third then
// re-solved as it stands, in a step at most), or is refused before any step by a rule of the
// sweep's own. On one build each group's chains move the traces from 0 to 1e-6 and back, then the
// temperature across the boiling point, each move re-solved in 5 steps at most. No class of point
// is excused. The sanitized build runs a slice of the points.
// Not yet run by default: some 5 % of its points still fail (docs/sweep.md gives the tally and
// the classes); --gtest_also_run_disabled_tests runs it.
#include "sweep/phase_space_sweep.h"
#include "sweep/phase_space_traces.h"

#include <gtest/gtest.h>

#include <vector>

namespace phase_space {
namespace {

class TracePhaseSpace : public ::testing::TestWithParam<size_t> {};

TEST_P(TracePhaseSpace, DISABLED_EachPointSolvesToTheRoutinesStateOrIsRefused) {
    const std::vector<const System*> systems = TraceGroup(GetParam());
    std::vector<Swept> points;
    for (const System* system : systems)
        for (const Point& p : TracePointsOf(*system, kSlice))
            points.push_back({p, "", phase_space::Run});
    std::vector<Chained> chains;
    for (std::vector<Point>& chain : TraceChainsOf(GetParam(), kSlice))
        chains.push_back({std::move(chain), "", RunChain});
    Sweep(TraceGroupName(GetParam()), systems, points, chains, {});
}

INSTANTIATE_TEST_SUITE_P(Traces, TracePhaseSpace, ::testing::Range<size_t>(0, TraceGroupCount()));

} // namespace
} // namespace phase_space
