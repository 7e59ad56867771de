/*
 * Declares the liquid model's variables, sizes its vectors, and passes the property-method
 * assignments and the equations on to shared helpers, so the calls are built in
 * liquid::LiquidEquations.
 */
#include "properties/single_phase/props_liquid.h"

#include "properties/single_phase/liquid_calls.h"

using namespace tolvane;

namespace {
// The first of the liquid model's call identifiers.
constexpr int kLiquidFirstCall = 110501;
} // namespace

void RK_PROPS_LIQUID::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(X);
    TOLVANE_ADD(H);
    TOLVANE_ADD(RHO);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(RHOM);
    TOLVANE_ADD(DSID);
    TOLVANE_ADD(POLYMERPROP);
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(ZMOMC);
    TOLVANE_ADD(SFLOWC);
    TOLVANE_ADD(SMOMC);
}

void RK_PROPS_LIQUID::Dims() {
    BindToComponents(X, *this);
    SFLOWC.SetDim(SEGMENTS);
}

void RK_PROPS_LIQUID::Assignments(tolvane::Assignments& a) {
    AssignPropertyMethod(a, *this, X);
}

void RK_PROPS_LIQUID::Equations(Model& m) {
    // The external-state variant uses the same function with 110551, so this start keeps the two
    // models' first identifiers 50 apart.
    liquid::LiquidEquations(m, *this, kLiquidFirstCall);
}

TOLVANE_DEFINE_ROOT(PROPS_LIQUID);

template class RK_ARRAY_I<RK_PROPS_LIQUID, RK_PROPS_LIQUID>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_PROPS_LIQUID, RK_PROPS_LIQUID>)
