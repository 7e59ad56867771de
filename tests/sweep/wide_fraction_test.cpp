// The wide vapour fraction swept: a vapour fraction given beyond 0 and 1, which the flash models'
// rows read as the absent phase's shortfall (on the two-phase models VFR = VF - VFACTOR +
// LFACTOR: beyond 1 the vapour alone, its liquid short of forming by VFR - 1; below 0 the liquid
// alone, its vapour short by -VFR; on the three-phase and free-water models the liquids' factors
// enter as 1000 times their product). On the stream, from -1 to 2 in steps of 0.25 on each basis
// of the two-phase models, and a few wide values on the three-phase and free-water ones; on the
// lone flashes given the temperature with the vapour fraction, the pressure found. Each point
// converges to the routine's T-P state whose wide vapour fraction is the one given (found by
// bisection over the routine's own flash), or is refused naming the model and why: no state at a
// shortfall of 1, a state below the models' lower bound on T, or a basis whose flash takes a
// vapour fraction within 0 and 1 only.
#include "support/phase_space_reference.h"
#include "sweep/lone_flash.h"
#include "sweep/phase_space_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace phase_space {
namespace {

// The phase-space sweep's systems the wide fraction is swept on, and the configurations of each.
struct WideSystem {
    const char* name;
    std::vector<const char*> phases;
    std::vector<double> fractions;
};
const std::vector<WideSystem>& WideSystems() {
    static const std::vector<double> kFromMinusOneToTwo = [] {
        std::vector<double> v;
        for (int k = -4; k <= 8; ++k) v.push_back(0.25 * k);
        return v;
    }();
    static const std::vector<WideSystem> kSystems = {
        {"benzene/toluene", {"Vapor-Liquid"}, kFromMinusOneToTwo},
        {"methanol/water", {"Vapor-Liquid"}, kFromMinusOneToTwo},
        {"propane/n-butane at 10 bar", {"Vapor-Liquid"}, kFromMinusOneToTwo},
        {"nitrogen/oxygen at 1 bar", {"Vapor-Liquid"}, kFromMinusOneToTwo},
        {"water", {"Vapor-Liquid"}, kFromMinusOneToTwo},
        {"heptane/water",
         {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"},
         {-1.0, -0.5, 1.5, 10.0, 100.0, 1001.0}},
    };
    return kSystems;
}

const System& SystemNamed(const char* name) {
    const std::vector<System>& systems = Systems();
    return *std::find_if(systems.begin(), systems.end(),
                         [&](const System& s) { return std::strcmp(s.name, name) == 0; });
}

// The lone model of a configuration.
const char* LoneType(const char* phases) {
    return std::strcmp(phases, "Vapor-Liquid") == 0          ? "PROPS_FLASH2"
           : std::strcmp(phases, "Vapor-Liquid-Liquid") == 0 ? "PROPS_FLASH3"
                                                             : "PROPS_FLASH2W";
}

// The points of `wide`: on the stream each fraction on each basis, the paths rotating; on the lone
// model the first two fractions beyond 0 and 1 either way, given with the temperature of the
// routine's state at a vapour fraction of 0.5 at the system's pressure.
std::vector<Swept> WidePoints(const WideSystem& wide) {
    const System& system = SystemNamed(wide.name);
    std::vector<Swept> points;
    for (const char* phases : wide.phases) {
        for (double vfr : wide.fractions)
            for (const char* basis : Bases()) {
                points.push_back({AtDefaults(system, phases, basis, Given::kVapourFraction, vfr,
                                             PathOf(points.size())),
                                  "", Run});
            }
        std::string why;
        const std::optional<Reference> half =
            ReferenceOf(system, phases, Given::kVapourFraction, 0.5, why);
        if (!half) continue;
        for (double vfr : {-0.5, 1.5})
            for (const char* basis : BasesFor(phases, Given::kTemperatureVapourFraction)) {
                const LonePoint lone{{&system, phases, basis, Given::kTemperatureVapourFraction,
                                      vfr, half->t, Path::kFresh, kDefaultSmoothing,
                                      kDefaultTolerance},
                                     LoneType(phases)};
                points.push_back(
                    {lone.point, lone.type, [lone](const Point&) { return RunLone(lone); }});
            }
    }
    return Sliced(points);
}

class WideVapourFraction : public ::testing::TestWithParam<size_t> {};

TEST_P(WideVapourFraction, EachPointSolvesToTheRoutinesStateOrIsRefused) {
    const WideSystem& wide = WideSystems()[GetParam()];
    Sweep(std::string(wide.name) + ", wide vapour fractions", {&SystemNamed(wide.name)},
          WidePoints(wide), {});
}

INSTANTIATE_TEST_SUITE_P(Systems, WideVapourFraction,
                         ::testing::Range<size_t>(0, WideSystems().size()));

} // namespace
} // namespace phase_space
