#pragma once

#include <functional>
#include <optional>
#include <span>

namespace props {

// A root of f in [lo, hi], searched outwards from start in steps that double, then closed in by
// Brent's method (R.P. Brent, "Algorithms for Minimization without Derivatives", 1973, ch. 4)
// to within xtol. Empty when no sign change is found in [lo, hi].
std::optional<double> find_root(const std::function<double(double)>& f, double start, double step,
                                double lo, double hi, double xtol);

// The vapour fraction beta in [0, 1] at which sum z_i (K_i - 1) / (1 + beta (K_i - 1)) = 0
// (H.H. Rachford, J.D. Rice, J. Petrol. Technol. 4 (1952) 19), 0 or 1 when the root lies
// outside.
double rachford_rice(std::span<const double> z, std::span<const double> k);

} // namespace props
