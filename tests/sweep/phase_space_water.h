#pragma once
// Generated systems of the phase-space sweep: water with each hydrocarbon of the package that
// forms a second liquid with it, at water fractions from lean to rich and at a few pressures, on
// the configurations with two liquids ("Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"); the
// stream given its temperature, vapour fraction or enthalpy on each flash basis, and the lone
// three-phase and free-water flashes given their temperature and vapour fraction.
#include "sweep/phase_space_lone.h"

#include <cstddef>
#include <string>
#include <vector>

namespace phase_space {

// Every system, the hydrocarbons in the order of the package's table, each at every water
// fraction and pressure.
const std::vector<System>& WaterSystems();

// The systems in groups, one per hydrocarbon.
size_t WaterGroupCount();
std::vector<const System*> WaterGroup(size_t group);
std::string WaterGroupName(size_t group);

// The stream's points of `system` (one of WaterSystems()); with `slice`, every tenth.
std::vector<Point> WaterPointsOf(const System& system, bool slice);

// The lone flashes' points of `system`; with `slice`, every tenth.
std::vector<LonePoint> WaterLonePointsOf(const System& system, bool slice);

// The classes of the water systems' points known not to solve yet, each with its cause.
const std::vector<KnownClass>& WaterKnownClasses();

} // namespace phase_space
