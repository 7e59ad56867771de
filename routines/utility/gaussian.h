#pragma once
// A standard normal value (mean 0, standard deviation 1) determined by a seed.
#include <optional>

namespace tolvane {

// The seed counts by its nearest integer. Two uniform numbers are drawn from it with the
// SplitMix64 generator (Steele, Lea and Flood, OOPSLA 2014) and turned into one normal value by
// the Box-Muller transform. Nothing for a seed that is not finite or beyond 2^53 in magnitude.
std::optional<double> GaussianValue(double seed);

} // namespace tolvane
