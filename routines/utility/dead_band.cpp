/*
 * Computes one backlash step and stores nothing; the held output comes in as an argument.
 */
#include "dead_band.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

std::optional<double> DeadBandOutput(double signal, double width, double held, double lower,
                                     double upper) {
    if (!std::isfinite(signal) || !std::isfinite(width) || !std::isfinite(held) ||
        !std::isfinite(lower) || !std::isfinite(upper) || width < 0.0 || lower > upper)
        return std::nullopt;
    const double half = 0.5 * width;
    double y = held;
    // With width 2 and held 5, signal 7 gives 6, signal 3 gives 4 and signal 5.5 leaves 5.
    if (signal - half > held) y = signal - half;
    if (signal + half < held) y = signal + half;
    return std::clamp(y, lower, upper);
}

} // namespace tolvane
