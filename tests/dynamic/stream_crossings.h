#pragma once
// The comparators a ramp of the sweep of dynamic runs carries on its stream's temperature: a
// threshold either side of each phase change the ramp passes, and the time at which the property
// routine, called directly, gives the stream that temperature.
#include "stream_run_points.h"

#include <vector>

namespace stream_runs {

// The routine's temperature (degC) of its state followed along the ramp at time t
// (FollowedState); NaN where it has no state.
double RampTemperature(const RunPoint& p, double t);

struct Crossing {
    double threshold;      // degC
    const char* operation; // the comparator's comparison of T with the threshold
    double time;           // h, where the routine's temperature reaches the threshold
    double slope;          // K/h, of the routine's temperature there
    // K: on "SmoothEquation" the smooth rows' own temperature less the routine's where theirs
    // meets the threshold (the stream solved given the ramp's enthalpy, from the library's
    // defaults), NaN where it does not solve; 0 on the other bases.
    double offset = 0.0;
};

// When the stream's temperature meets the crossing's threshold: the routine's crossing moved by
// the smooth rows' own offset over the temperature's rate.
double SwitchTime(const Crossing& c);

// A comparator's outcome for T against its threshold.
bool Holds(const char* operation, double t, double threshold);

// The comparators of the ramp `p`: thresholds half a kelvin either side of each phase change
// within its range (up to where the routine's state ends, where it does), their comparisons in
// turn, each with its offset.
std::vector<Crossing> Crossings(const RunPoint& p);

} // namespace stream_runs
