#pragma once
// Generated systems of the phase-space sweep: every pair of the property package's components,
// equimolar, on "Vapor-Liquid", each at a pressure chosen by a fixed rule, with a few points each
// that rotate through the flash bases, the given quantities and the paths.
#include "sweep/phase_space_points.h"

#include <cstddef>
#include <vector>

namespace phase_space {

// Every pair of the package's components, in the order of its table.
const std::vector<System>& PairSystems();

// The pairs in groups, one per component with the components after it in the table.
size_t PairGroupCount();
std::vector<const System*> PairGroup(size_t group);
// What the pairs of `group` share, for the summary.
std::string PairGroupName(size_t group);

// The points of `pair` (one of PairSystems()); with `slice`, only every tenth point of the pairs.
std::vector<Point> PairPointsOf(const System& pair, bool slice);

} // namespace phase_space
