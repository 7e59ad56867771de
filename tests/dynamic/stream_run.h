#pragma once
// One point of the sweep of dynamic runs with a material stream, run on the driver from the
// library's defaults and judged against the property routine called directly: each row of the
// run's table against the routine's flash of what the stream is given at the row's time (on a
// ramp, its state followed along the ramp's enthalpy in its closed form: stream_ramp_states.h),
// with the phase-space sweep's judging; the comparators' events and outputs against the times at
// which that state has their thresholds; a refusal only where a rule of the phase-space sweep says
// no state exists. Where the followed state jumps as its liquid's enthalpy turns, no state
// continuous along the ramp exists past the jump (the sweep's own rule): the run must stop within
// the integrator's reach of it, its rows before it judged as every row.
#include "stream_run_points.h"

#include <string>

namespace stream_runs {

struct Verdict {
    enum Kind {
        kPassed,        // completed, every row the routine's state, every crossing in place
        kRefused,       // refused where a rule says no state exists, with the rule's words
        kStoppedAtJump, // stopped where the routine's state jumps, every row before it its state
        kFailed,
    };
    Kind kind = kFailed;
    std::string detail; // what failed, each check's first failure
    long steps = 0;     // the integrator's, as the run reports them
};

// Runs `p` and judges it; each failure is also a test failure, traced to the point.
Verdict RunAndJudge(const RunPoint& p);

} // namespace stream_runs
