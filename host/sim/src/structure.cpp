#include "sim/sparse_system.h"

#include <functional>

namespace sim {

// Maximum bipartite matching of rows to unknowns by augmenting paths.
StructuralCheck CheckStructure(const SparseSystem& system) {
    std::vector<std::vector<int>> byRow(system.rows);
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        byRow[system.entryRow[e]].push_back(system.entryUnknown[e]);
    std::vector<int> rowOf(system.unknowns, -1);
    std::vector<int> seen(system.unknowns, -1);

    std::function<bool(int, int)> augment = [&](int row, int stamp) {
        for (int u : byRow[row]) {
            if (seen[u] == stamp) continue;
            seen[u] = stamp;
            if (rowOf[u] < 0 || augment(rowOf[u], stamp)) {
                rowOf[u] = row;
                return true;
            }
        }
        return false;
    };

    StructuralCheck check;
    for (int r = 0; r < system.rows; ++r)
        if (!augment(r, r)) check.unmatchedRows.push_back(r);
    for (int u = 0; u < system.unknowns; ++u)
        if (rowOf[u] < 0) check.unmatchedUnknowns.push_back(u);
    return check;
}

} // namespace sim
