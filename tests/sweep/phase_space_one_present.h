#pragma once
// Generated systems of the phase-space sweep that list several components but hold one: water
// beside each other component of the package at 0, and each hydrocarbon of the water sweep beside
// water at 0, each listed in both orders, at 0.3, 1, 3 and 10 bar, on the configurations with two
// liquids. A flowsheet lists every component on every stream, so a decanter's water outlet, a
// dried gas or a condensate drum is such a stream.
#include "sweep/phase_space_points.h"

#include <cstddef>
#include <string>
#include <vector>

namespace phase_space {

// Every system: the component present beside the one at 0, then the one at 0 first, for each
// pair (water beside the others in the order of the package's table, then each hydrocarbon
// beside water at 0) at each pressure.
const std::vector<System>& OnePresentSystems();

// The systems in groups, one per pair and pressure (both orders).
size_t OnePresentGroupCount();
std::vector<const System*> OnePresentGroup(size_t group);
std::string OnePresentGroupName(size_t group);

// The points of `system` (one of OnePresentSystems()), each from the library's defaults: given
// a vapour fraction of 0, 0.5 and 1, the temperature 0.1, 1 and 10 K either side of the boiling
// point, and the enthalpy of each of those states, on each flash basis that takes what is given;
// each third re-solved as it stands. With `slice`, every k-th point of the system by index.
std::vector<Point> OnePresentPointsOf(const System& system, bool slice);

// The same points of any system on each of its configurations; every `every`-th by index,
// counted from the system's `ordinal`.
std::vector<Point> PointsBesideBoiling(const System& system, size_t ordinal, size_t every);

} // namespace phase_space
