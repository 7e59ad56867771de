#pragma once
// The compressed-column layout of a sparse pattern, shared by the steady solve and the dynamic
// run: both hand SUNDIALS' KLU solver (made here for both) one matrix value per (row, unknown)
// pair.
#include <sundials/sundials_linearsolver.h>
#include <sundials/sundials_matrix.h>
#include <sundials/sundials_nvector.h>

#include <vector>

namespace sim {

struct Layout {
    std::vector<sunindextype> columnStart;
    std::vector<sunindextype> rowIndex;
    std::vector<int> slotOfEntry; // each pattern entry's slot in rowIndex
};

// Entries of one (row, unknown) pair share a slot.
Layout Compress(int unknowns, const std::vector<int>& entryRow,
                const std::vector<int>& entryUnknown);

// Each slot's value: the sum of its entries' values.
void SumSlots(const Layout& layout, const std::vector<double>& entryValues, double* values);

// Writes the layout into a sparse matrix and adds up each slot's entry values.
void Fill(SUNMatrix matrix, const Layout& layout, const std::vector<double>& entryValues);

// SUNDIALS' KLU solver of `matrix`. KLU factors the first matrix with pivoting of its own and
// refactors each later one in that pivot order, which meets a zero pivot where a pivot entry
// has become zero (a flash's slope in a phase that has just vanished) though the matrix is not
// singular: such a matrix is factored afresh, with its own pivoting, before it is given up.
SUNLinearSolver KluSolver(N_Vector y, SUNMatrix matrix, SUNContext ctx);

} // namespace sim
