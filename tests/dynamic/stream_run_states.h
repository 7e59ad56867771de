#pragma once
// The integrated states of a run of the sweep of dynamic runs with a material stream, judged at
// each row against what they integrate, worked out apart from the run: the ramp's enthalpy and
// the running total connected to nothing against their closed forms, and the cumulative flows of
// the stream's sensor at rest against the integral of the routine's flows along the run (its
// molar flow, each component's share of it and its mass, and its volume at the routine's molar
// density of the state each row was judged as, the phases' volumes added).
#include "stream_run_points.h"

#include "sim/dynamic.h"

#include <string>
#include <vector>

namespace stream_runs {

// The paths of the run's integrated states, which its table records.
std::vector<std::string> IntegratedPaths(const RunPoint& p);

// Where an integrated state of a row of the run stands apart from what it integrates, the first
// such; "" where none does. `judgedAs` holds the routine's state each row was judged as, from
// the first: the rows judged.
std::string IntegratedApart(const RunPoint& p, const sim::DynamicReport& r,
                            const std::vector<phase_space::Reference>& judgedAs);

} // namespace stream_runs
