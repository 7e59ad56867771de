#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace props {

// ln(x_k / s) for the entropy of mixing; a zero fraction gets the smallest finite logarithm, so
// that its term x_k ln(x_k / s) vanishes and its partial entropy stays finite.
inline double ln_fraction(double xk, double s) {
    return std::log(std::max(xk, std::numeric_limits<double>::min()) / s);
}

} // namespace props
