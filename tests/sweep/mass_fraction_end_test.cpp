// A vapour fraction of 0 or 1 given by mass on the three-phase and free-water models: a
// hydrocarbon with water, equimolar, at pressures from 1 bar to above the hydrocarbon's critical
// pressure, on each flash basis, fresh from the defaults, re-solved after the fraction or the
// composition moved there, and re-solved as it stands. By mass 0 or 1 is the molar 0 or 1: each
// point converges to the routine's bubble or dew point, called directly, or is refused in its
// words. The sanitized build runs every tenth point.
#include "sweep/phase_space_sweep.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <string>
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
                                  "", Run});
    return Sliced(points);
}

class MassFractionAtAnEnd : public ::testing::TestWithParam<size_t> {};

TEST_P(MassFractionAtAnEnd, EachPointSolvesToTheRoutinesBubbleOrDewPointOrIsRefused) {
    const System& system = EndSystems()[GetParam()];
    Sweep(system.name, {&system}, EndPointsOf(system), {});
}

INSTANTIATE_TEST_SUITE_P(HydrocarbonWater, MassFractionAtAnEnd,
                         ::testing::Range<size_t>(0, EndSystems().size()));

} // namespace
} // namespace phase_space
