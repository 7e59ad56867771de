/*
 * Turns a time into a bit index and steps a shift register to that bit, resuming from the caller's
 * cursor.
 */
#include "prbs.h"

#include <cmath>

namespace tolvane {

int PrbsBit(int seed, int k, PrbsCursor& cursor) {
    if (cursor.tick < 0 || cursor.tick > k) cursor = PrbsCursor{-1, seed};
    // The low bit is the last one produced, so a repeated tick returns it without stepping.
    int bit = cursor.reg & 1;
    while (cursor.tick < k) {
        bit = ((cursor.reg >> 14) ^ (cursor.reg >> 13)) & 1;
        cursor.reg = ((cursor.reg << 1) | bit) & kPrbsPeriod;
        ++cursor.tick;
    }
    return bit;
}

std::optional<int> PrbsSeed(double seed) {
    if (!(seed >= 1.0 && seed <= kPrbsPeriod) || seed != std::floor(seed)) return std::nullopt;
    return static_cast<int>(seed);
}

std::optional<int> PrbsTick(double t, double start, double period) {
    if (!std::isfinite(t) || !std::isfinite(start) || !std::isfinite(period) || period <= 0.0)
        return std::nullopt;
    const double n = std::floor((t - start) / period);
    if (!std::isfinite(n)) return std::nullopt;
    // Reducing before the cast keeps long runs within int: 32768 periods give tick 1.
    return n <= 0.0 ? 0 : static_cast<int>(std::fmod(n, kPrbsPeriod));
}

} // namespace tolvane
