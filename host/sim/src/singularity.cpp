// The numerical rank of a Jacobian, and the rows and columns beyond it, by SuiteSparse's
// rank-revealing QR factorisation with column pivoting: the columns that the pivoting leaves
// past the rank are the unknowns the rows do not determine, and the same of the transpose gives
// the rows that depend on the others.
#include "sim/singularity.h"

#include <SuiteSparseQR.hpp>

#include <map>
#include <utility>

namespace sim {
namespace {

// The matrix (transposed when asked) in compressed columns, entries of one place added up.
cholmod_sparse* Matrix(const SparseSystem& system, const std::vector<double>& values,
                       bool transpose, cholmod_common* cc) {
    std::map<std::pair<int, int>, double> summed; // (column, row)
    for (size_t e = 0; e < values.size(); ++e) {
        const int r = system.entryRow[e], c = system.entryUnknown[e];
        summed[transpose ? std::pair{r, c} : std::pair{c, r}] += values[e];
    }
    const size_t rows = transpose ? system.unknowns : system.rows;
    const size_t cols = transpose ? system.rows : system.unknowns;
    cholmod_sparse* a =
        cholmod_l_allocate_sparse(rows, cols, summed.size(), 1, 1, 0, CHOLMOD_REAL, cc);
    if (!a) return nullptr;
    auto* p = static_cast<SuiteSparse_long*>(a->p);
    auto* i = static_cast<SuiteSparse_long*>(a->i);
    auto* x = static_cast<double*>(a->x);
    SuiteSparse_long k = 0;
    size_t column = 0;
    p[0] = 0;
    for (const auto& [at, value] : summed) {
        while (column < static_cast<size_t>(at.first)) p[++column] = k;
        i[k] = at.second;
        x[k++] = value;
    }
    while (column < cols) p[++column] = k;
    return a;
}

// The rank, and the columns that the pivoting puts past it.
std::pair<int, std::vector<int>> Beyond(cholmod_sparse* a, cholmod_common* cc) {
    cholmod_sparse* r = nullptr;
    SuiteSparse_long* e = nullptr;
    const SuiteSparse_long rank =
        SuiteSparseQR<double>(SPQR_ORDERING_DEFAULT, SPQR_DEFAULT_TOL, 0, a, &r, &e, cc);
    std::vector<int> beyond;
    for (size_t k = rank < 0 ? 0 : static_cast<size_t>(rank); e && k < a->ncol; ++k)
        beyond.push_back(static_cast<int>(e[k]));
    // Without a permutation the order is the columns' own.
    if (!e)
        for (size_t k = rank < 0 ? 0 : static_cast<size_t>(rank); k < a->ncol; ++k)
            beyond.push_back(static_cast<int>(k));
    cholmod_l_free_sparse(&r, cc);
    if (e) cholmod_l_free(a->ncol, sizeof(SuiteSparse_long), e, cc);
    return {static_cast<int>(rank), beyond};
}

std::string Names(const std::vector<int>& items, const std::vector<std::string>& names) {
    std::string out;
    for (int k : items) {
        if (!out.empty()) out += ", ";
        out += k >= 0 && k < static_cast<int>(names.size()) ? names[k] : std::to_string(k);
    }
    return out;
}

} // namespace

Singularity FindSingularity(const SparseSystem& system, const std::vector<double>& entryValues) {
    Singularity s;
    cholmod_common cc;
    cholmod_l_start(&cc);
    for (const bool transpose : {false, true}) {
        cholmod_sparse* a = Matrix(system, entryValues, transpose, &cc);
        if (!a) break;
        auto [rank, beyond] = Beyond(a, &cc);
        s.rank = rank;
        (transpose ? s.rows : s.unknowns) = std::move(beyond);
        cholmod_l_free_sparse(&a, &cc);
    }
    cholmod_l_finish(&cc);
    return s;
}

std::string DescribeSingularity(const Singularity& s, int size,
                                const std::vector<std::string>& rowNames,
                                const std::vector<std::string>& unknownNames) {
    if (s.rank >= size) return "";
    return "the Jacobian is singular (rank " + std::to_string(s.rank) + " of " +
           std::to_string(size) + "): the rows " + Names(s.rows, rowNames) +
           " depend on the others, and they leave " + Names(s.unknowns, unknownNames) +
           " undetermined";
}

} // namespace sim
