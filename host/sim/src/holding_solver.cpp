#include "holding_solver.h"

#include "sim/singularity.h"
#include "sparse_layout.h"

#include <nvector/nvector_serial.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace sim {
namespace {

struct Holding {
    SUNLinearSolver klu = nullptr; // of the integrator's matrix
    // The matrix with the dependent rows given way, and its solver, while the integrator's is
    // singular.
    SUNMatrix given = nullptr;
    SUNLinearSolver givenKlu = nullptr;
    std::vector<int> rows, held; // the rows given way, and the unknown each holds
    bool holding = false;
    N_Vector scratch = nullptr;
    const double* values;
    double rtol;
    const double* atol; // per unknown
};

Holding& HoldingOf(SUNLinearSolver s) {
    return *static_cast<Holding*>(s->content);
}

void FreeGivenWay(Holding& h) {
    if (h.givenKlu) SUNLinSolFree(h.givenKlu);
    if (h.given) SUNMatDestroy(h.given);
    h.givenKlu = nullptr;
    h.given = nullptr;
}

// The matrix `a` with each row of `h.rows` replaced by a 1 on the unknown it holds.
SUNMatrix GivenWay(SUNMatrix a, const Holding& h) {
    const sunindextype n = SM_COLUMNS_S(a);
    const sunindextype* start = SM_INDEXPTRS_S(a);
    const sunindextype* row = SM_INDEXVALS_S(a);
    const double* value = SM_DATA_S(a);
    std::vector<int> heldBy(n, -1);
    std::vector<char> givenWay(n, 0);
    for (size_t k = 0; k < h.rows.size(); ++k) {
        givenWay[h.rows[k]] = 1;
        heldBy[h.held[k]] = h.rows[k];
    }
    std::vector<sunindextype> columnStart{0}, rows;
    std::vector<double> values;
    for (sunindextype j = 0; j < n; ++j) {
        bool placed = heldBy[j] < 0;
        for (sunindextype k = start[j]; k < start[j + 1]; ++k) {
            if (!placed && row[k] > heldBy[j]) {
                rows.push_back(heldBy[j]);
                values.push_back(1.0);
                placed = true;
            }
            if (givenWay[row[k]]) continue;
            rows.push_back(row[k]);
            values.push_back(value[k]);
        }
        if (!placed) {
            rows.push_back(heldBy[j]);
            values.push_back(1.0);
        }
        columnStart.push_back(static_cast<sunindextype>(rows.size()));
    }
    SUNMatrix m = SUNSparseMatrix(n, n, static_cast<sunindextype>(rows.size()), CSC_MAT, a->sunctx);
    if (!m) return nullptr;
    std::copy(columnStart.begin(), columnStart.end(), SM_INDEXPTRS_S(m));
    std::copy(rows.begin(), rows.end(), SM_INDEXVALS_S(m));
    std::copy(values.begin(), values.end(), SM_DATA_S(m));
    return m;
}

SUNLinearSolver_Type HoldingType(SUNLinearSolver) {
    return SUNLINEARSOLVER_DIRECT;
}

int HoldingSetup(SUNLinearSolver s, SUNMatrix a) {
    Holding& h = HoldingOf(s);
    h.holding = false;
    if (SUNLinSolSetup(h.klu, a) == SUNLS_SUCCESS) return SUNLS_SUCCESS;
    // The rows that depend on the others, and the unknowns they leave undetermined.
    const sunindextype n = SM_COLUMNS_S(a);
    SparseSystem system;
    system.rows = system.unknowns = static_cast<int>(n);
    std::vector<double> entries;
    for (sunindextype j = 0; j < n; ++j)
        for (sunindextype k = SM_INDEXPTRS_S(a)[j]; k < SM_INDEXPTRS_S(a)[j + 1]; ++k) {
            system.entryRow.push_back(static_cast<int>(SM_INDEXVALS_S(a)[k]));
            system.entryUnknown.push_back(static_cast<int>(j));
            entries.push_back(SM_DATA_S(a)[k]);
        }
    // Each row scaled to a largest entry of 1: a K-value's slope of 1e20 beside an enthalpy's of
    // 1e-4 would leave whole rows below the rounding the rank is judged at.
    std::vector<double> largest(n, 0.0);
    for (size_t e = 0; e < entries.size(); ++e)
        largest[system.entryRow[e]] = std::max(largest[system.entryRow[e]], std::fabs(entries[e]));
    for (size_t e = 0; e < entries.size(); ++e)
        if (largest[system.entryRow[e]] > 0.0) entries[e] /= largest[system.entryRow[e]];
    const Singularity singular = FindSingularity(system, entries);
    // The two factorisations that name them may judge the rank a rounding apart: as many of
    // each as both name. Where only one names any (a trace's row at its dew point, of slopes a
    // rounding from those of the rows beside it), the unknowns are those the other rows leave
    // undetermined, found in the dependent row's block.
    size_t k = std::min(singular.rows.size(), singular.unknowns.size());
    if (k > 0) {
        h.rows.assign(singular.rows.begin(), singular.rows.begin() + k);
        h.held.assign(singular.unknowns.begin(), singular.unknowns.begin() + k);
    } else {
        const std::vector<char> none(n, 0);
        const Dependence dependence = DependentParts(system, entries, none, none);
        k = std::min(dependence.rows.size(), dependence.unknowns.size());
        if (k == 0) return SUNLS_PACKAGE_FAIL_UNREC;
        h.rows.assign(dependence.rows.begin(), dependence.rows.begin() + k);
        h.held.assign(dependence.unknowns.begin(), dependence.unknowns.begin() + k);
    }
    FreeGivenWay(h);
    h.given = GivenWay(a, h);
    if (!h.given) return SUNLS_MEM_FAIL;
    h.givenKlu = KluSolver(h.scratch, h.given, s->sunctx);
    if (!h.givenKlu || SUNLinSolInitialize(h.givenKlu) != SUNLS_SUCCESS ||
        SUNLinSolSetup(h.givenKlu, h.given) != SUNLS_SUCCESS)
        return SUNLS_PACKAGE_FAIL_UNREC;
    h.holding = true;
    return SUNLS_SUCCESS;
}

int HoldingSolve(SUNLinearSolver s, SUNMatrix a, N_Vector x, N_Vector b, double tolerance) {
    Holding& h = HoldingOf(s);
    if (!h.holding) return SUNLinSolSolve(h.klu, a, x, b, tolerance);
    N_VScale(1.0, b, h.scratch);
    double* rhs = N_VGetArrayPointer(h.scratch);
    for (const int r : h.rows) rhs[r] = 0.0;
    if (const int status = SUNLinSolSolve(h.givenKlu, h.given, x, h.scratch, tolerance);
        status != SUNLS_SUCCESS)
        return status;
    // Each row given way holds after the step within the run's tolerances of its values: its
    // change by the step makes up its residual (-b) to within the run's relative tolerance of its
    // terms |a| |y|, plus each unknown's absolute tolerance times its slope |a|.
    const sunindextype n = SM_COLUMNS_S(a);
    const double* step = N_VGetArrayPointer(x);
    const double* residual = N_VGetArrayPointer(b);
    std::vector<double> change(n, 0.0), terms(n, 0.0);
    for (sunindextype j = 0; j < n; ++j)
        for (sunindextype k = SM_INDEXPTRS_S(a)[j]; k < SM_INDEXPTRS_S(a)[j + 1]; ++k) {
            const sunindextype i = SM_INDEXVALS_S(a)[k];
            const double entry = SM_DATA_S(a)[k];
            change[i] += entry * step[j];
            terms[i] += std::fabs(entry) * (h.rtol * std::fabs(h.values[j]) + h.atol[j]);
        }
    for (const int r : h.rows)
        if (!(std::fabs(residual[r] - change[r]) <= terms[r])) return SUNLS_PACKAGE_FAIL_REC;
    return SUNLS_SUCCESS;
}

int HoldingInitialize(SUNLinearSolver s) {
    return SUNLinSolInitialize(HoldingOf(s).klu);
}

int HoldingFree(SUNLinearSolver s) {
    if (!s) return SUNLS_SUCCESS;
    if (s->content) {
        Holding& h = HoldingOf(s);
        FreeGivenWay(h);
        if (h.klu) SUNLinSolFree(h.klu);
        if (h.scratch) N_VDestroy(h.scratch);
        delete &h;
        s->content = nullptr;
    }
    SUNLinSolFreeEmpty(s);
    return SUNLS_SUCCESS;
}

} // namespace

SUNLinearSolver HoldingSolver(N_Vector y, SUNMatrix matrix, SUNContext ctx, const double* values,
                              double relativeTolerance, const double* absoluteTolerances) {
    SUNLinearSolver s = SUNLinSolNewEmpty(ctx);
    if (!s) return nullptr;
    auto* h = new (std::nothrow) Holding{
        KluSolver(y, matrix, ctx), nullptr,           nullptr, {}, {}, false, N_VClone(y), values,
        relativeTolerance,         absoluteTolerances};
    s->content = h;
    s->ops->gettype = HoldingType;
    s->ops->initialize = HoldingInitialize;
    s->ops->setup = HoldingSetup;
    s->ops->solve = HoldingSolve;
    s->ops->free = HoldingFree;
    if (!h || !h->klu || !h->scratch) {
        HoldingFree(s);
        return nullptr;
    }
    return s;
}

} // namespace sim
