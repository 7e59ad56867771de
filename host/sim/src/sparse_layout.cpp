#include "sparse_layout.h"

#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <numeric>

namespace sim {

Layout Compress(int unknowns, const std::vector<int>& entryRow,
                const std::vector<int>& entryUnknown) {
    const size_t n = entryRow.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (entryUnknown[a] != entryUnknown[b]) return entryUnknown[a] < entryUnknown[b];
        return entryRow[a] < entryRow[b];
    });
    Layout l;
    l.columnStart.assign(unknowns + 1, 0);
    l.slotOfEntry.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        size_t e = order[k];
        bool same = k > 0 && entryUnknown[order[k - 1]] == entryUnknown[e] &&
                    entryRow[order[k - 1]] == entryRow[e];
        if (!same) {
            l.rowIndex.push_back(entryRow[e]);
            ++l.columnStart[entryUnknown[e] + 1];
        }
        l.slotOfEntry[e] = static_cast<int>(l.rowIndex.size()) - 1;
    }
    for (int c = 0; c < unknowns; ++c) l.columnStart[c + 1] += l.columnStart[c];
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
