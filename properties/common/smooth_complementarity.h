#pragma once
// The smooth complementarity row of the liquid-liquid and flash models: of a phase factor and its
// complement (the equilibrium phase fraction or the vapour fraction), one is zero and the other
// free. The row `a - 0.5 (d + sqrt(d^2 + tol))` with d = a - b is zero exactly where min(a, b)
// is zero as `tol` goes to zero, and stays differentiable at the switch for tol > 0. Its operands
// are members, each written into the row where it occurs.
//
// The tolerance may be 0, where the row is min(a, b) itself and sqrt(d^2) has no derivative at
// d = 0: the plain rule 0.5 / sqrt writes an infinite factor there. The row's square root takes
// the factor 0 at that one point instead, so the row's derivatives become 0.5 toward a and
// toward b, the average of its one-sided derivatives, and the tolerance's own entry 0; everywhere
// else it is the plain rule.
#include "frame/engine/expression.h"
#include "frame/engine/model.h"

namespace tolvane {

inline void SqrtFlatAtZero(double, double, double self, double g, double& da, double& db) {
    da = self == 0.0 ? 0.0 : (0.5 / self) * g;
    db = 0.0;
}

template <ExprOperand A, ExprOperand B, ExprOperand Tol>
Expr SmoothComplementarity(A& a, B& b, Tol& tol) {
    return a - 0.5 * ((a - b) + sqrt(sqr(a - b) + tol));
}

// The row, labelled, with the square root's rule for the model's level.
template <ExprOperand A, ExprOperand B, ExprOperand Tol>
void SmoothComplementarityRow(Model& m, const char* label, A& a, B& b, Tol& tol) {
    m.rule(EOp_Sqrt, SqrtFlatAtZero);
    m.res(label, SmoothComplementarity(a, b, tol));
}

} // namespace tolvane
