#pragma once
// The derivative of the square root in the smooth complementarity rows, for models whose
// tolerance may be 0. There the row is min(a, b) itself, whose square root sqrt(d^2) has no
// derivative where d = a - b is 0: the plain rule 0.5 / sqrt writes an infinite factor that turns
// the row's derivatives into 0 * inf. This rule takes the factor 0 at that one point, so the row's
// derivatives become 0.5 toward a and toward b, the average of its one-sided derivatives, and
// the tolerance's own entry 0; everywhere else it is the plain rule. A model states it with
// `m.rule(EOp_Sqrt, SqrtFlatAtZero)`.
namespace tolvane {

inline void SqrtFlatAtZero(double, double, double self, double g, double& da, double& db) {
    da = self == 0.0 ? 0.0 : (0.5 / self) * g;
    db = 0.0;
}

} // namespace tolvane
