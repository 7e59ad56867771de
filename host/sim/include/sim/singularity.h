#pragma once
// Why a square system whose structure is sound cannot be factored: its Jacobian at a point, by a
// rank-revealing QR factorisation, has fewer independent rows than unknowns.
#include "sim/sparse_system.h"

#include <string>
#include <vector>

namespace sim {

struct Singularity {
    int rank = 0;              // of the Jacobian, numerically
    std::vector<int> rows;     // rows that depend on the others
    std::vector<int> unknowns; // unknowns that the rows leave undetermined
};

// The Jacobian of `system` with the values of its pattern entries (entries of one row and
// unknown add up); rank == system.unknowns when it has full rank.
Singularity FindSingularity(const SparseSystem& system, const std::vector<double>& entryValues);

// In words: the rank and the rows and unknowns concerned, named; "" for full rank.
std::string DescribeSingularity(const Singularity& s, int size,
                                const std::vector<std::string>& rowNames,
                                const std::vector<std::string>& unknownNames);

} // namespace sim
