/*
 * Solves square sparse linear systems with KLU: the constructor analyses the pattern once, Factor
 * takes new values for it, and Solve uses the last factors. A failed step leaves a null pointer in
 * State, which the next step tests.
 */
#include "sim/sparse_system.h"

#include "sparse_layout.h"

#include <klu.h>

namespace sim {

struct Factorization::State {
    Layout layout;
    std::vector<int> columnStart;
    std::vector<int> rowIndex;
    std::vector<double> values;
    klu_common common;
    klu_symbolic* symbolic = nullptr;
    klu_numeric* numeric = nullptr;
};

Factorization::Factorization(const SparseSystem& system) : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.layout = Compress(system.unknowns, system.entryRow, system.entryUnknown);
    s.columnStart.assign(s.layout.columnStart.begin(), s.layout.columnStart.end());
    s.rowIndex.assign(s.layout.rowIndex.begin(), s.layout.rowIndex.end());
    s.values.resize(s.rowIndex.size());
    klu_defaults(&s.common);
    // Any other shape leaves symbolic null, so Factor and then Solve return false.
    if (system.rows == system.unknowns && system.rows > 0)
        s.symbolic =
            klu_analyze(system.unknowns, s.columnStart.data(), s.rowIndex.data(), &s.common);
}

Factorization::~Factorization() {
    if (m_state->numeric) klu_free_numeric(&m_state->numeric, &m_state->common);
    if (m_state->symbolic) klu_free_symbolic(&m_state->symbolic, &m_state->common);
}

bool Factorization::Factor(const std::vector<double>& entryValues) {
    State& s = *m_state;
    if (!s.symbolic) return false;
    // The old factors go first, so after a failure Solve refuses rather than using factors of
    // earlier values.
    if (s.numeric) klu_free_numeric(&s.numeric, &s.common);
    SumSlots(s.layout, entryValues, s.values.data());
    s.numeric =
        klu_factor(s.columnStart.data(), s.rowIndex.data(), s.values.data(), s.symbolic, &s.common);
    // By KLU's defaults a singular matrix gives null here.
    return s.numeric != nullptr;
}

bool Factorization::Solve(std::vector<double>& b) {
    State& s = *m_state;
    if (!s.numeric) return false;
    const int n = static_cast<int>(s.columnStart.size()) - 1;
    // KLU overwrites b with the solution.
    return klu_solve(s.symbolic, s.numeric, n, 1, b.data(), &s.common) != 0;
}

} // namespace sim
