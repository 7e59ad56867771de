#include "gaussian.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tolvane {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A uniform number in (0, 1]: the top 53 bits, shifted away from 0 so that its logarithm exists.
double Uniform(std::uint64_t& state) {
    return (static_cast<double>(SplitMix64(state) >> 11) + 1.0) * 0x1.0p-53;
}

} // namespace

std::optional<double> GaussianValue(double seed) {
    constexpr double kLargest = 9007199254740992.0; // 2^53
    if (!(std::fabs(seed) <= kLargest)) return std::nullopt;
    std::uint64_t state = static_cast<std::uint64_t>(std::llround(seed));
    const double u1 = Uniform(state);
    const double u2 = Uniform(state);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

} // namespace tolvane
