#include "stream_crossings.h"

#include "stream_ramp_states.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace stream_runs {
namespace {

// How far either side of a phase change a threshold stands (K): outside the reach of the smooth
// rows' blur of the change, inside the ramp's range.
constexpr double kOffset = 0.5;
// The time step of the slope's central difference (h), and the width the bisection narrows a
// crossing to.
constexpr double kSlopeStep = 1e-4, kWidth = 1e-12;

// Thresholds this close are one (K).
constexpr double kSameThreshold = 1e-6;

constexpr const char* kOperations[] = {"GT", "GE", "LT", "LE"};

} // namespace

double RampTemperature(const RunPoint& p, double t) {
    std::string why;
    const std::optional<phase_space::Reference> r = FollowedState(p, t, why);
    return r ? r->t : std::nan("");
}

bool Holds(const char* operation, double t, double threshold) {
    if (std::strcmp(operation, "GT") == 0) return t > threshold;
    if (std::strcmp(operation, "GE") == 0) return t >= threshold;
    if (std::strcmp(operation, "LT") == 0) return t < threshold;
    return t <= threshold;
}

std::vector<Crossing> Crossings(const RunPoint& p) {
    // Up to the end, or to where the routine's state ends, past which no run goes.
    const std::optional<Jump> jump = EndOf(p);
    const double last = jump ? jump->time : 1.0;
    const double start = RampTemperature(p, 0.0), end = RampTemperature(p, last);
    const double low = std::fmin(start, end), high = std::fmax(start, end);
    std::vector<Crossing> crossings;
    for (const double boundary : phase_space::Boundaries(*p.system, p.phases))
        for (const double threshold : {boundary - kOffset, boundary + kOffset}) {
            // Phase changes at one temperature (a trace's phase that forms where another goes)
            // share their thresholds.
            const bool taken =
                std::any_of(crossings.begin(), crossings.end(), [&](const Crossing& c) {
                    return std::fabs(c.threshold - threshold) <= kSameThreshold;
                });
            if (taken || !(threshold > low && threshold < high)) continue;
            // The routine's temperature moves one way along the ramp: bisection on its side of
            // the threshold.
            const bool startsBelow = start < threshold;
            double a = 0.0, b = last;
            while (b - a > kWidth) {
                const double m = 0.5 * (a + b);
                ((RampTemperature(p, m) < threshold) == startsBelow ? a : b) = m;
            }
            const double t = 0.5 * (a + b);
            const double before = std::fmax(0.0, t - kSlopeStep);
            const double after = std::fmin(last, t + kSlopeStep);
            const double slope =
                (RampTemperature(p, after) - RampTemperature(p, before)) / (after - before);
            crossings.push_back(
                {threshold, kOperations[crossings.size() % std::size(kOperations)], t, slope});
        }
    return crossings;
}

} // namespace stream_runs
