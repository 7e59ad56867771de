/*
 * Evaluates a floored power and its three partial derivatives together, or nothing.
 */
#include "power.h"

#include <cmath>

namespace tolvane {

std::optional<Power> FlooredPower(double x, double exponent, double floor) {
    if (!std::isfinite(x) || !std::isfinite(exponent) || !std::isfinite(floor)) return std::nullopt;
    const bool floored = x < floor;
    const double b = floored ? floor : x;
    if (!(b > 0.0)) return std::nullopt;
    const double y = std::pow(b, exponent);
    const double slope = exponent * std::pow(b, exponent - 1.0);
    const double dExponent = y * std::log(b);
    // The slope can overflow while y is finite: b = 1e-35 with exponent -8 gives y = 1e280 but a
    // slope near -8e315.
    if (!std::isfinite(y) || !std::isfinite(slope) || !std::isfinite(dExponent))
        return std::nullopt;
    return Power{y, floored ? 0.0 : slope, dExponent, floored ? slope : 0.0};
}

} // namespace tolvane
