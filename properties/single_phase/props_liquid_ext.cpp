#include "properties/single_phase/props_liquid_ext.h"

#include "properties/common/external_types.h"
#include "properties/single_phase/liquid_calls.h"

using namespace tolvane;

namespace {
// The first of the variant's call identifiers, apart from the plain model's.
constexpr int kLiquidExternalFirstCall = 110551;
} // namespace

void RK_PROPS_LIQUID_EXT::Members(tolvane::Members& m) {
    TOLVANE_ADD(P);
    TOLVANE_ADD(T);
    TOLVANE_ADD(X);
    TOLVANE_ADD(PROPMODE, "Property calculation method");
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

// X belongs to the enclosing model, which sizes it.
void RK_PROPS_LIQUID_EXT::Dims() {
    SFLOWC.SetDim(SEGMENTS);
}

// The liquid model's assignments, reaching the enclosing model's T, P and X; none without them.
void RK_PROPS_LIQUID_EXT::Assignments(tolvane::Assignments& a) {
    if (ExternalsOfTheirTypes(P, T, X)) AssignPropertyMethod(a, *this, *X);
}

void RK_PROPS_LIQUID_EXT::Equations(Model& m) {
    if (ExternalsOfTheirTypes(P, T, X)) liquid::LiquidEquations(m, *this, kLiquidExternalFirstCall);
}

TOLVANE_DEFINE_ROOT(PROPS_LIQUID_EXT);
