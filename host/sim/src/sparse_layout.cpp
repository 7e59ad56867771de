#include "sparse_layout.h"

#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>

namespace sim {

// The entries in column order, bucketed by their unknown, and within a column in row order: a
// column holds a few entries, sorted in place, where a sort of every entry by both keys would
// cost a comparison of the two through the entries' arrays at each step.
Layout Compress(int unknowns, const std::vector<int>& entryRow,
                const std::vector<int>& entryUnknown) {
    const size_t n = entryRow.size();
    std::vector<int> columnEntries(unknowns + 1, 0);
    for (const int u : entryUnknown) ++columnEntries[u + 1];
    for (int c = 0; c < unknowns; ++c) columnEntries[c + 1] += columnEntries[c];
    std::vector<int> order(n);
    {
        std::vector<int> next(columnEntries.begin(), columnEntries.end() - 1);
        for (size_t e = 0; e < n; ++e) order[next[entryUnknown[e]]++] = static_cast<int>(e);
    }
    Layout l;
    l.columnStart.assign(unknowns + 1, 0);
    l.slotOfEntry.assign(n, 0);
    l.rowIndex.reserve(n);
    for (int c = 0; c < unknowns; ++c) {
        const auto first = order.begin() + columnEntries[c];
        const auto last = order.begin() + columnEntries[c + 1];
        std::sort(first, last, [&](int a, int b) { return entryRow[a] < entryRow[b]; });
        for (auto k = first; k != last; ++k) {
            if (k == first || entryRow[*(k - 1)] != entryRow[*k])
                l.rowIndex.push_back(entryRow[*k]);
            l.slotOfEntry[*k] = static_cast<int>(l.rowIndex.size()) - 1;
        }
        l.columnStart[c + 1] = static_cast<sunindextype>(l.rowIndex.size());
    }
    return l;
}

void Fill(SUNMatrix matrix, const Layout& layout, const std::vector<double>& entryValues) {
    std::copy(layout.columnStart.begin(), layout.columnStart.end(), SM_INDEXPTRS_S(matrix));
    std::copy(layout.rowIndex.begin(), layout.rowIndex.end(), SM_INDEXVALS_S(matrix));
    SumSlots(layout, entryValues, SM_DATA_S(matrix));
}

void SumSlots(const Layout& layout, const std::vector<double>& entryValues, double* values) {
    std::fill(values, values + layout.rowIndex.size(), 0.0);
    for (size_t e = 0; e < entryValues.size(); ++e) values[layout.slotOfEntry[e]] += entryValues[e];
}

namespace {

int SetupAfresh(SUNLinearSolver solver, SUNMatrix matrix) {
    if (SUNLinSolSetup_KLU(solver, matrix) == SUNLS_SUCCESS) return SUNLS_SUCCESS;
    SUNLinSol_KLUReInit(solver, matrix, SUNSparseMatrix_NNZ(matrix), SUNKLU_REINIT_PARTIAL);
    return SUNLinSolSetup_KLU(solver, matrix);
}

} // namespace

SUNLinearSolver KluSolver(N_Vector y, SUNMatrix matrix, SUNContext ctx) {
    SUNLinearSolver solver = SUNLinSol_KLU(y, matrix, ctx);
    if (solver) solver->ops->setup = SetupAfresh;
    return solver;
}

} // namespace sim
