/*
 * Clips a value together with its partial derivatives, and truncates reals.
 */
#include "scalar_functions.h"

#include <cmath>

namespace tolvane {

std::optional<Clipped> Limit(double x, double lower, double upper) {
    if (!std::isfinite(x) || !std::isfinite(lower) || !std::isfinite(upper) || lower > upper)
        return std::nullopt;
    // Outside the bounds only the bound matters: 12 in [0, 10] gives 10 with dUpper 1.
    if (x < lower) return Clipped{lower, 0.0, 1.0, 0.0};
    if (x > upper) return Clipped{upper, 0.0, 0.0, 1.0};
    return Clipped{x, 1.0, 0.0, 0.0};
}

std::optional<double> IntegerPart(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    return std::trunc(x);
}

} // namespace tolvane
