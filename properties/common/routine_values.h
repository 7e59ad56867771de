#pragma once
// A procedure evaluated once outside the solve, at the current values of its arguments: what the
// routine answers for each output. The starts and checks of the equilibrium models read the
// rigorous flash routine this way, through the same calls their equations make.
#include "procedures/machinery/procedure_call_site.h"

#include <cmath>
#include <optional>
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

// Writes `value` into a variable that is not fixed: a start never moves what the user or the
// model's assignments fixed.
inline void StartAt(RK_VarParam& v, double value) {
    if (const auto* variable = dynamic_cast<const RK_Variable*>(&v);
        variable && variable->CurrSpec() == RK_FIXED)
        return;
    *v.RealCell() = value;
}

} // namespace tolvane
