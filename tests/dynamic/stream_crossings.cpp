#include "stream_crossings.h"

#include "stream_ramp_states.h"

#include "streams/stream_start_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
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
// The smooth rows' offset is taken again where it moves the crossing, at most this many times,
// until the move is within this (h).
constexpr int kOffsetIterations = 6;
constexpr double kOffsetSettled = 1e-11;

constexpr const char* kOperations[] = {"GT", "GE", "LT", "LE"};

} // namespace

// The smooth rows' own temperature of the stream of `p` given the enthalpy `h`, solved from the
// library's defaults; NaN where it does not solve.
double SmoothTemperature(const RunPoint& p, double h) {
    const phase_space::System& system = *p.system;
    const std::unique_ptr<stream_start::Sheet> s =
        stream_start::GivenStream({system.components, system.z, p.phases, system.p}, p.basis, "H");
    bool set = s->sheet.SetValue("S.H", h);
    for (size_t i = 0; set && i < system.components.size(); ++i)
        set = s->sheet.SetValue("S.ZR." + system.components[i], system.z[i]);
    if (!set || !s->sheet.Solve().converged) return std::nan("");
    return stream_start::Value(s->sheet, "S.T");
}

// The smooth rows' offset of the temperature from the routine's at the crossing of `threshold` at
// `t`, with slope `slope`: their own temperature meets the threshold at t - offset / slope, found
// by Newton's method on the routine's slope from the routine's crossing (the offset of a vanishing
// phase grows as the boundary nears, by some 3 % over the move 0.5 K from it).
double SmoothOffset(const RunPoint& p, double threshold, double t, double slope) {
    double at = t;
    for (int k = 0; k < kOffsetIterations; ++k) {
        const double next = at - (SmoothTemperature(p, RampEnthalpy(p, at)) - threshold) / slope;
        if (!std::isfinite(next)) return std::nan("");
        const bool settled = std::fabs(next - at) <= kOffsetSettled;
        at = next;
        if (settled) break;
    }
    return slope * (t - at);
}

double RampTemperature(const RunPoint& p, double t) {
    std::string why;
    const std::optional<phase_space::Reference> r = FollowedState(p, t, why);
    return r ? r->t : std::nan("");
}

double SwitchTime(const Crossing& c) {
    return c.time - c.offset / c.slope;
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
            const double offset = std::strcmp(p.basis, "SmoothEquation") == 0
                                      ? SmoothOffset(p, threshold, t, slope)
                                      : 0.0;
            crossings.push_back({threshold, kOperations[crossings.size() % std::size(kOperations)],
                                 t, slope, offset});
        }
    return crossings;
}

} // namespace stream_runs
