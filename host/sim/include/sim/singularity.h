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

// Where the Jacobian is singular, in each block of the system's block-triangular form whose own
// matrix is: the rows that depend on the others, of each dependent set one the caller would not
// keep (`keepRow`) where there is one, and the unknowns the rest of the rows leave undetermined,
// likewise (`keepUnknown`). Each ascending; as many of each. A block of more than 2000 rows is
// left as it is.
struct Dependence {
    std::vector<int> rows;
    std::vector<int> unknowns;
};
Dependence DependentParts(const SparseSystem& system, const std::vector<double>& entryValues,
                          const std::vector<char>& keepRow, const std::vector<char>& keepUnknown);

// In words: the rank and the rows and unknowns concerned, named; "" for full rank.
std::string DescribeSingularity(const Singularity& s, int size,
                                const std::vector<std::string>& rowNames,
                                const std::vector<std::string>& unknownNames);

} // namespace sim
