#pragma once
// The property routine's state along a ramp of the sweep of dynamic runs with a material stream,
// followed as a run follows its state. On "Vapor-Liquid" the two-phase routine holds one liquid,
// and a feed that would split into two has states on each at some enthalpies: each state is the
// routine's P-H flash of the ramp's enthalpy given the state before it (the first the flash of the
// feed alone), which keeps to that state's liquid while it has a state near; the step from one
// row to the next is halved until the states either side lie within reach of each other (1 K,
// and 0.05 in the vapour fraction and in each fraction of a liquid that splits the feed, the
// routine's own reach), or 1e-9 h apart: there the followed state jumps. The other
// configurations' routines hold every liquid: their states are the flash of the ramp's enthalpy
// alone.
#include "stream_run_points.h"

#include "support/phase_space_reference.h"

#include <optional>
#include <string>

namespace stream_runs {

// Where the followed state steps: across [time, time + 1e-9 h], from one state to the other.
// Where `ends`, the liquid the state held has no state past the jump's enthalpy: its enthalpy
// turns there (a fold: its T-P flash given the state, 0.01 K either side of its temperature,
// lies short of that enthalpy in the ramp's direction on both sides), and no state continuous
// along the ramp exists past it. Otherwise the state jumps where its temperature turns (the
// liquid holds no state beyond that temperature, its states running on past the jump's enthalpy
// with the temperature turning back), which the routine's P-H flash does not follow.
struct Jump {
    double time;         // h
    double fromT, toT;   // degC
    double fromVF, toVF; // the vapour fraction
    bool ends;
};

// The routine's state at time t (h) of the ramp `p`, followed from its start; none, with `why`,
// where the routine refuses the enthalpy then.
std::optional<phase_space::Reference> FollowedState(const RunPoint& p, double t, std::string& why);

// The first jump of the followed state along the ramp `p`; none where it is continuous.
std::optional<Jump> JumpOf(const RunPoint& p);

// Where the followed state of the ramp `p` ends: its first jump, where that ends; none where the
// state runs on to the ramp's end.
std::optional<Jump> EndOf(const RunPoint& p);

} // namespace stream_runs
