#pragma once
// The smooth complementarity row of the liquid-liquid and flash models: of a phase factor and its
// complement (the equilibrium phase fraction or the vapour fraction), one is zero and the other
// free. The row `a - 0.5 (d + sqrt(d^2 + tol))` with d = a - b is zero exactly where min(a, b)
// is zero as `tol` goes to zero, and stays differentiable at the switch for tol > 0. Its operands
// are members, each written into the row where it occurs.
#include "frame/engine/expression.h"

namespace tolvane {

template <ExprOperand A, ExprOperand B, ExprOperand Tol>
Expr SmoothComplementarity(A& a, B& b, Tol& tol) {
    return a - 0.5 * ((a - b) + sqrt(sqr(a - b) + tol));
}

} // namespace tolvane
