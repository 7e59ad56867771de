#pragma once
// Generated systems of the phase-space sweep: water beside each hydrocarbon of the package that
// forms a second liquid with it, and beside three mixtures of them, at water fractions from lean
// to rich and at a few pressures, on the configurations with two liquids ("Vapor-Liquid-Liquid",
// "Vapor-Liquid-FreeWater"). The stream is given its temperature beside each phase boundary and
// within each band between them, the enthalpy of each of those states and vapour fractions from 0
// to 1, on each flash basis, each given quantity solved along its values on one build as a user
// moves it; the lone three-phase and free-water flashes are given their temperature and vapour
// fraction.
#include "sweep/phase_space_lone.h"

#include <cstddef>
#include <string>
#include <vector>

namespace phase_space {

// Every system, the organic parts in turn (the hydrocarbons in the order of the package's table,
// then the mixtures), each at every water fraction and pressure.
const std::vector<System>& WaterSystems();

// The hydrocarbons the sweep sets beside water, each alone, in the order of the package's table.
std::vector<std::string> WaterHydrocarbons();

// The systems in groups, one per organic part and pressure.
size_t WaterGroupCount();
std::vector<const System*> WaterGroup(size_t group);
std::string WaterGroupName(size_t group);

// The stream's points of `system` (one of WaterSystems()) in chains, each of one configuration,
// basis and given quantity, its values in order; with `slice`, the chains of every k-th point of
// the system by index.
std::vector<std::vector<Point>> WaterChainsOf(const System& system, bool slice);

// The temperatures the stream is given on `phases`: 1 mK and 0.1 K either side of each phase
// boundary, midway between each two, and 10 K beyond the first and the last.
std::vector<double> WaterTemperatures(const System& system, const char* phases);

// The lone flashes' points of `system`; with `slice`, every k-th.
std::vector<LonePoint> WaterLonePointsOf(const System& system, bool slice);

} // namespace phase_space
