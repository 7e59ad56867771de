#pragma once
// A pseudo-random binary sequence (PRBS): the maximal-length sequence of a 15-bit linear feedback
// shift register with the feedback polynomial x^15 + x^14 + 1, so that bit n of the sequence is
// bit n - 15 exclusive-or bit n - 14 and the sequence repeats after 32767 bits. The seed is the
// register's starting content.
#include <optional>

namespace tolvane {

constexpr int kPrbsPeriod = 32767;

// Where a register stands: its content after producing bit `tick` of the sequence.
struct PrbsCursor {
    int tick = -1;
    int reg = 0;
};

// Bit k (0 <= k < kPrbsPeriod) of the sequence of a seed (1 to kPrbsPeriod). The cursor makes
// a walk forward cheap; asked for an earlier bit it starts again from the seed.
int PrbsBit(int seed, int k, PrbsCursor& cursor);

// The seed a real argument stands for: an integral value from 1 to kPrbsPeriod.
std::optional<int> PrbsSeed(double seed);

// The bit in force at time t for a sequence started at `start` that moves on one bit every
// `period`: bit 0 from the start (and before it), bit n from start + n period on, the sequence
// repeating. Nothing for a non-finite time or a period that is not positive.
std::optional<int> PrbsTick(double t, double start, double period);

} // namespace tolvane
