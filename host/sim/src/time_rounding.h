#pragma once
// One time told in two ways (a sample time in seconds over the time scaler, a multiple of the
// output interval, an integrator's stop) differs by a rounding: the latest time that is still
// model time `t`.
#include <algorithm>
#include <cmath>

namespace sim {

inline double PastRounding(double t) {
    return t + 1e-12 * std::max(1.0, std::fabs(t));
}

} // namespace sim
