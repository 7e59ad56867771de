// The numerical rank of a Jacobian, and the rows and columns beyond it, by SuiteSparse's
// rank-revealing QR factorisation with column pivoting: the columns that the pivoting leaves
// past the rank are the unknowns the rows do not determine, and the same of the transpose gives
// the rows that depend on the others.
#include "sim/singularity.h"

#include <SuiteSparseQR.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

extern "C" void dgeqp3_(const int* m, const int* n, double* a, const int* lda, int* jpvt,
                        double* tau, double* work, const int* lwork, int* info);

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

// The place of element (i, j) of a matrix of `rows` rows held by columns.
size_t At(int i, int j, int rows) {
    return static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(rows);
}

// A column whose pivot is below this share of the largest depends on those before it.
constexpr double kDependentPivot = 1e-10;
// The largest block taken apart as a dense matrix (32 MB): a flash and its stream's rows are a
// few hundred; a larger block is left as it is.
constexpr int kLargestDenseBlock = 2000;

// The columns of the m x n matrix `a` (by columns) that depend on those before them, by LAPACK's
// QR factorisation with column pivoting: the columns `leads` marks first, in their order, then the
// others as the pivoting takes them, the largest left first.
std::vector<int> DependentColumns(int m, int n, std::vector<double> a,
                                  const std::vector<char>& leads) {
    std::vector<int> pivots(n);
    for (int j = 0; j < n; ++j) pivots[j] = leads[j] ? 1 : 0;
    std::vector<double> tau(std::max(1, std::min(m, n)));
    int info = 0, query = -1;
    const int lda = std::max(1, m);
    double size = 0.0;
    dgeqp3_(&m, &n, a.data(), &lda, pivots.data(), tau.data(), &size, &query, &info);
    int lwork = std::max(1, static_cast<int>(size));
    std::vector<double> work(lwork);
    dgeqp3_(&m, &n, a.data(), &lda, pivots.data(), tau.data(), work.data(), &lwork, &info);
    std::vector<int> dependent;
    if (info != 0) return dependent;
    double largest = 0.0;
    for (int k = 0; k < std::min(m, n); ++k)
        largest = std::max(largest, std::fabs(a[At(k, k, lda)]));
    for (int k = 0; k < n; ++k)
        if (k >= m || !(std::fabs(a[At(k, k, lda)]) > kDependentPivot * largest))
            dependent.push_back(pivots[k] - 1);
    return dependent;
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

Dependence DependentParts(const SparseSystem& system, const std::vector<double>& entryValues,
                          const std::vector<char>& keepRow, const std::vector<char>& keepUnknown) {
    Dependence d;
    std::vector<int> place(system.unknowns, -1);
    const RowEntries byRow = EntriesByRow(system);
    for (const Block& b : Blocks(system)) {
        const int n = static_cast<int>(b.rows.size());
        if (n > kLargestDenseBlock) continue;
        for (int k = 0; k < n; ++k) place[b.unknowns[k]] = k;
        // The block's own matrix, each row scaled to a largest entry of 1: rows of slopes of 1e6
        // (a K-value's in a trace) beside rows of 1e-7 (an enthalpy's in a pressure) would
        // otherwise leave a whole row below the rounding the rank is judged at.
        std::vector<double> a(static_cast<size_t>(n) * n, 0.0);
        for (int k = 0; k < n; ++k) {
            const int i = b.rows[k];
            for (int at = byRow.start[i]; at < byRow.start[i + 1]; ++at) {
                const int e = byRow.order.empty() ? at : byRow.order[at];
                if (const int j = place[system.entryUnknown[e]]; j >= 0)
                    a[At(k, j, n)] += entryValues[e];
            }
        }
        for (int k = 0; k < n; ++k) {
            double largest = 0.0;
            for (int j = 0; j < n; ++j) largest = std::max(largest, std::fabs(a[At(k, j, n)]));
            for (int j = 0; j < n && largest > 0.0; ++j) a[At(k, j, n)] /= largest;
        }
        // Of the rows, those the caller would keep lead; the others in the pivoting's order.
        std::vector<double> transposed(a.size());
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j) transposed[At(j, k, n)] = a[At(k, j, n)];
        std::vector<char> leads(n);
        for (int k = 0; k < n; ++k) leads[k] = keepRow[b.rows[k]];
        const std::vector<int> rows = DependentColumns(n, n, transposed, leads);
        for (int k = 0; k < n; ++k) place[b.unknowns[k]] = -1;
        if (rows.empty()) continue;
        // Of the unknowns, those the caller would keep lead, in the rows kept.
        std::vector<char> aside(n, 0);
        for (const int k : rows) aside[k] = 1;
        std::vector<double> kept;
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                if (!aside[k]) kept.push_back(a[At(k, j, n)]);
        for (int k = 0; k < n; ++k) leads[k] = keepUnknown[b.unknowns[k]];
        const std::vector<int> unknowns =
            DependentColumns(n - static_cast<int>(rows.size()), n, kept, leads);
        for (const int k : rows) d.rows.push_back(b.rows[k]);
        for (const int k : unknowns) d.unknowns.push_back(b.unknowns[k]);
    }
    std::sort(d.rows.begin(), d.rows.end());
    std::sort(d.unknowns.begin(), d.unknowns.end());
    return d;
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
