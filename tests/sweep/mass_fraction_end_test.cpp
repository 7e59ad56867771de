// A vapour fraction of 0 or 1 given by mass on the three-phase and free-water models: n-hexane
// and n-heptane with water, equimolar, at 1, 5, 15 and 30 bar (30 bar lies above heptane's
// critical pressure, 27.4 bar, and just below hexane's, 30.25 bar), on each flash basis, fresh
// from the defaults, re-solved after the fraction or the composition moved there, and re-solved
// as it stands. By mass 0 or 1 is the molar 0 or 1: each point converges to the routine's bubble
// or dew point, called directly. Every pressure lies below water's critical pressure, 220.64 bar,
// where the routine gives each system both points (the hydrocarbon's vapour pressure continued
// past its critical point), so no point may be refused: the test checks that rule with the
// package's critical pressures and the routine first, and fails a refused point. Points above every
// component's critical pressure, which the routine refuses, are the critical-pressure sweep's
// (critical_pressure_test.cpp: hexane/water by mass on both configurations, refused in the
// routine's words). The sanitized build runs every tenth point.
#include "sweep/phase_space_sweep.h"

#include "props/component_data.h"
#include "props/two_phase_flash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace phase_space {
namespace {

const std::vector<System>& EndSystems() {
    static std::deque<std::string> names;
    static const std::vector<System> kSystems = [] {
        std::vector<System> systems;
        for (const char* hydrocarbon : {"N-HEXANE", "N-HEPTANE"})
            for (double p : {1.0, 5.0, 15.0, 30.0}) {
                names.push_back(LowerCase(hydrocarbon) + "/water at " +
                                std::to_string(static_cast<int>(p)) + " bar");
                systems.push_back({names.back().c_str(),
                                   {hydrocarbon, "WATER"},
                                   {0.5, 0.5},
                                   p,
                                   {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"}});
            }
        return systems;
    }();
    return kSystems;
}

// A point judged as the phase-space sweep judges it, where a refusal fails: the routine has the
// point's state.
Outcome SolvedOrFailed(const Point& p) {
    Outcome out = Run(p);
    if (out.kind == Outcome::kRefused) {
        out.kind = Outcome::kFailed;
        out.detail = "refused where the routine gives the bubble and dew points: " + out.detail;
    }
    return out;
}

// Each configuration, basis and end takes one path, in turn with the system, so that over a
// hydrocarbon's pressures each meets every path.
std::vector<Swept> EndPointsOf(const System& system) {
    constexpr Path kPaths[] = {Path::kFresh, Path::kMoved, Path::kMovedComposition,
                               Path::kReSolved};
    size_t turn = static_cast<size_t>(&system - EndSystems().data());
    std::vector<Swept> points;
    for (const char* phases : system.phases)
        for (const char* basis : Bases())
            for (double vf : {0.0, 1.0})
                points.push_back({AtDefaults(system, phases, basis, Given::kMassVapourFraction, vf,
                                             kPaths[turn++ % std::size(kPaths)]),
                                  "", SolvedOrFailed});
    return Sliced(points);
}

// The rule that no point is refused: some component of the system lies below its critical
// pressure, and the routine gives the system a bubble and a dew point there.
void ExpectBubbleAndDewPoints(const System& system) {
    double highest = 0.0;
    for (const props::ComponentData& c : props::component_table())
        if (std::find(system.components.begin(), system.components.end(), c.name) !=
            system.components.end())
            highest = std::max(highest, c.pc);
    EXPECT_LT(system.p, highest) << "above every component's critical pressure";
    const std::vector<std::string_view> names(system.components.begin(), system.components.end());
    const props::ComponentSet set = *props::ComponentSet::resolve(names);
    for (double vf : {0.0, 1.0}) {
        const props::Result<props::TwoPhaseState> point =
            props::flash_pv(set, system.p, vf, system.z);
        EXPECT_TRUE(point) << "the routine refuses the point at VF " << vf << ": "
                           << point.message();
    }
}

class MassFractionAtAnEnd : public ::testing::TestWithParam<size_t> {};

TEST_P(MassFractionAtAnEnd, EachPointSolvesToTheRoutinesBubbleOrDewPoint) {
    const System& system = EndSystems()[GetParam()];
    ExpectBubbleAndDewPoints(system);
    Sweep(system.name, {&system}, EndPointsOf(system), {});
}

INSTANTIATE_TEST_SUITE_P(HydrocarbonWater, MassFractionAtAnEnd,
                         ::testing::Range<size_t>(0, EndSystems().size()));

} // namespace
} // namespace phase_space
