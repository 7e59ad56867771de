#pragma once
// Limiter and integer part.
#include <optional>

namespace tolvane {

// A value clipped to [lower, upper], with its derivatives with respect to the value and the two
// bounds. A value equal to a bound counts as inside, so the value's derivative is 1 there.
struct Clipped {
    double value = 0.0;
    double dValue = 0.0;
    double dLower = 0.0;
    double dUpper = 0.0;
};

// Nothing for a non-finite argument or for lower > upper.
std::optional<Clipped> Limit(double x, double lower, double upper);

// The integer part, truncated toward zero (-2.7 gives -2); nothing for a non-finite argument.
std::optional<double> IntegerPart(double x);

} // namespace tolvane
