#pragma once
// A power term with a floor on its base.
#include <optional>

namespace tolvane {

// y = b^e with the base b = max(x, floor), and its derivatives with respect to x, e and the floor:
// dy/dx = e b^(e-1) while x is at or above the floor (0 below it), dy/dfloor the same below the
// floor (0 at or above it), dy/de = y ln b. Nothing when an argument is not finite, the base is
// not positive (ln b is needed) or y is not finite.
struct Power {
    double value = 0.0;
    double dBase = 0.0;
    double dExponent = 0.0;
    double dFloor = 0.0;
};
std::optional<Power> FlooredPower(double x, double exponent, double floor);

} // namespace tolvane
