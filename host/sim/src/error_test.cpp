/*
 * Marks, from the run's structure alone, the unknowns the error test judges closely and those that
 * must stay near the integrator's prediction.
 */
#include "error_test.h"

#include "consistent_values.h"

namespace sim {

JudgedUnknowns Judged(const SparseSystem& pattern, const std::vector<char>& onDerivative,
                      const std::vector<char>& isState, const std::vector<int>& read,
                      const std::vector<int>& roundingRows) {
    std::vector<int> kept;
    const std::vector<char> moved = MovedBy(
        ConsistentPattern(pattern.entryRow, pattern.entryUnknown, onDerivative, isState, kept),
        roundingRows);
    JudgedUnknowns j{isState, std::vector<char>(isState.size(), 0)};
    // An or keeps the marks of the states, and an unknown listed twice in read does no harm.
    for (const int c : read) j.judged[c] |= !moved[c];
    for (size_t c = 0; c < isState.size(); ++c) j.continuous[c] = !isState[c] && !moved[c];
    return j;
}

} // namespace sim
