#pragma once
// A flash by another pair of specifications than (T, P), to be compared with the (T, P) flash.
#include <vector>

namespace routine_test {

struct FlashSpec {
    const char* routine;
    int first, second;        // inputs, as indices into (T, P, VF, H)
    std::vector<int> scalars; // the scalar outputs before the compositions, as such indices
};

} // namespace routine_test
