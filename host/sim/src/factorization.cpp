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
    State& s = *m_state;
    if (!s.symbolic) return false;
    SumSlots(s.layout, entryValues, s.values.data());
    klu_numeric* numeric =
        klu_factor(s.columnStart.data(), s.rowIndex.data(), s.values.data(), s.symbolic, &s.common);
    if (!numeric) return false;
    klu_free_numeric(&numeric, &s.common);
    return true;
}

} // namespace sim
