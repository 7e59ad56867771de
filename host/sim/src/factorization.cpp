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
};

Factorization::Factorization(const SparseSystem& system) : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.layout = Compress(system.unknowns, system.entryRow, system.entryUnknown);
    s.columnStart.assign(s.layout.columnStart.begin(), s.layout.columnStart.end());
    s.rowIndex.assign(s.layout.rowIndex.begin(), s.layout.rowIndex.end());
    s.values.resize(s.rowIndex.size());
    klu_defaults(&s.common);
    if (system.rows == system.unknowns && system.rows > 0)
        s.symbolic =
            klu_analyze(system.unknowns, s.columnStart.data(), s.rowIndex.data(), &s.common);
}

Factorization::~Factorization() {
    if (m_state->symbolic) klu_free_symbolic(&m_state->symbolic, &m_state->common);
}

bool Factorization::Factor(const std::vector<double>& entryValues) {
    std::vector<double> none;
    return Solve(entryValues, none);
}

bool Factorization::Solve(const std::vector<double>& entryValues, std::vector<double>& rhs) {
    State& s = *m_state;
    if (!s.symbolic) return false;
    SumSlots(s.layout, entryValues, s.values.data());
    klu_numeric* numeric =
        klu_factor(s.columnStart.data(), s.rowIndex.data(), s.values.data(), s.symbolic, &s.common);
    if (!numeric) return false;
    const bool solved = rhs.empty() || klu_solve(s.symbolic, numeric, static_cast<int>(rhs.size()),
                                                 1, rhs.data(), &s.common) != 0;
    klu_free_numeric(&numeric, &s.common);
    return solved;
}

} // namespace sim
