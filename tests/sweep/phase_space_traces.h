#pragma once
// Generated systems of the phase-space sweep that hold traces beside the components they hold:
// every list of the one-component sweep with its absent component at a trace in place of 0, and
// four lists of one or two components beside two others at traces (water with n-hexane and
// toluene; n-hexane with water and toluene; methane with water and benzene; benzene/toluene with
// water and n-hexane), at 0.3, 1 and 10 bar, on "Vapor-Liquid", "Vapor-Liquid-Liquid" and
// "Vapor-Liquid-FreeWater". A column's bottoms, a stripped water, a dried gas or a reactor's
// consumed reactant is such a stream: a ppb limit on benzene in a water outlet is a trace of 1e-9.
#include "sweep/phase_space_points.h"

#include <cstddef>
#include <string>
#include <vector>

namespace phase_space {

// The trace levels the systems take in place of 0.
const std::vector<double>& TraceLevels();

// Every system: the lists of the one-component sweep at 0.3, 1 and 10 bar, one order of each pair
// in turn, its absent component at the levels in turn; then each of the four lists at each
// pressure, at two levels in turn.
const std::vector<System>& TraceSystems();

// The systems in groups: one per pair of the one-component sweep and pressure, then one per list
// of four and pressure.
size_t TraceGroupCount();
std::vector<const System*> TraceGroup(size_t group);
std::string TraceGroupName(size_t group);

// The points of `system` (one of TraceSystems()), each fresh from the library's defaults: given
// a vapour fraction of 0, 0.5 and 1, the temperature 0.1, 1 and 10 K either side of its first and
// last phase boundary, and the enthalpy of each of those states, on each flash basis that takes
// what is given; each third re-solved as it stands. With `slice`, every k-th point by index.
std::vector<Point> TracePointsOf(const System& system, bool slice);

// The chains of `group`: on one build, given the temperature 1 K below the first phase boundary
// of the feed without its traces, the traces at 0, moved to 1e-6, moved back to 0, then the
// temperature moved to 1 K above the last boundary. The lists of four take every configuration
// and basis given T; each pair of the one-component sweep one of them, in turn. With `slice`,
// every k-th chain.
std::vector<std::vector<Point>> TraceChainsOf(size_t group, bool slice);

} // namespace phase_space
