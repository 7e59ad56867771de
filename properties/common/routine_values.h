#pragma once
// A procedure evaluated once outside the solve, at the current values of its arguments: what the
// routine answers for each output. The starts and checks of the equilibrium models read the
// rigorous flash routine this way, through the same calls their equations make.
#include "procedures/machinery/procedure_call_site.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace tolvane {

// The routine's value of each output (`outputs`, in the order of the call's rows): the call
// declared and evaluated once, each residual (the output's value less the routine's) turned back
// into the routine's value. None when the routine refuses the state or answers a value that is
// not finite.
template <class Proc>
std::optional<std::vector<double>> RoutineValues(Proc& procedure, const ArgumentRecord& call,
                                                 const std::vector<RK_VarParam*>& outputs) {
    for (int pass = 0; pass < 2; ++pass)
        if (call.Replay(procedure) != 0 || procedure.LastArgument() < 0) return std::nullopt;
    std::vector<double> values(outputs.size());
    int row = 0;
    if (procedure.Residuals(values.data(), row) < 0) return std::nullopt;
    for (size_t k = 0; k < outputs.size(); ++k) {
        values[k] = outputs[k]->fv() - values[k];
        if (!std::isfinite(values[k])) return std::nullopt;
    }
    return values;
}

// Values written into variables for a routine's evaluation, the values they stood at put back
// when it ends: a trial state, or a check that must leave a converged state as it is.
class HeldValues {
public:
    HeldValues() = default;
    HeldValues(const HeldValues&) = delete;
    HeldValues& operator=(const HeldValues&) = delete;
    ~HeldValues() {
        for (auto it = m_standing.rbegin(); it != m_standing.rend(); ++it)
            *it->first->RealCell() = it->second;
    }
    // Writes values[k] into variables[k] (the shorter of the two lists).
    void Hold(const std::vector<RK_VarParam*>& variables, const std::vector<double>& values) {
        for (size_t k = 0; k < variables.size() && k < values.size(); ++k) {
            m_standing.emplace_back(variables[k], variables[k]->fv());
            *variables[k]->RealCell() = values[k];
        }
    }

private:
    std::vector<std::pair<RK_VarParam*, double>> m_standing;
};

// Whether `v` is a variable the user or the model's assignments fixed.
inline bool Fixed(const RK_VarParam& v) {
    const auto* variable = dynamic_cast<const RK_Variable*>(&v);
    return variable && variable->CurrSpec() == RK_FIXED;
}

// Writes `value` into a variable that is not fixed: a start never moves what is fixed.
inline void StartAt(RK_VarParam& v, double value) {
    if (!Fixed(v)) *v.RealCell() = value;
}

} // namespace tolvane
