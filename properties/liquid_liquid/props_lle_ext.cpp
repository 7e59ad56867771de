#include "properties/liquid_liquid/props_lle.h"

#include "properties/common/external_types.h"
#include "properties/liquid_liquid/liquid_split_start.h"
#include "properties/liquid_liquid/lle_model.h"

using namespace tolvane;

namespace {
// The first of the variant's call identifiers, apart from the plain model's.
constexpr int kLleExternalFirstCall = 120351;
} // namespace

void RK_PROPS_LLE_EXT::Members(tolvane::Members& m) {
    TOLVANE_ADD(HL1);
    TOLVANE_ADD(HL2);
    TOLVANE_ADD(LF1);
    TOLVANE_ADD(LF2);
    TOLVANE_ADD(P);
    TOLVANE_ADD(T);
    TOLVANE_ADD(X1);
    TOLVANE_ADD(X2);
    TOLVANE_LLE_OPTIONS(TOLVANE_LLE_REGISTER)
    TOLVANE_ADD(Z);
    TOLVANE_ADD(H);
    TOLVANE_LLE_PROPERTIES(TOLVANE_LLE_REGISTER)
}

// X1 and X2 belong to the enclosing model, which sizes them.
void RK_PROPS_LLE_EXT::Dims() {
    lle::BindArrays(*this);
}

void RK_PROPS_LLE_EXT::IndexSets(tolvane::Assignments& a) {
    lle::IndexSets(a, *this);
}

// Without an enclosing model to stand for, nothing is assigned through the externals.
void RK_PROPS_LLE_EXT::Assignments(tolvane::Assignments& a) {
    if (ExternalsOfTheirTypes(HL1, HL2, LF1, LF2, P, T, X1, X2)) lle::Assign(a, *this);
}

void RK_PROPS_LLE_EXT::Equations(Model& m) {
    if (ExternalsOfTheirTypes(HL1, HL2, LF1, LF2, P, T, X1, X2))
        lle::Equations(m, *this, kLleExternalFirstCall);
}

// Without an enclosing model to stand for there is nothing to start or check.
int RK_PROPS_LLE_EXT::StartFromRoutine() {
    return ExternalsOfTheirTypes(HL1, HL2, LF1, LF2, P, T, X1, X2) ? flash::StartTwoLiquids(*this)
                                                                   : -1;
}

std::string RK_PROPS_LLE_EXT::DisagreementWithRoutine() {
    return ExternalsOfTheirTypes(HL1, HL2, LF1, LF2, P, T, X1, X2)
               ? flash::TwoLiquidsDisagreement(*this, lle::SolvesRoutineEquilibrium(*this))
               : "";
}

TOLVANE_DEFINE_ROOT(PROPS_LLE_EXT);
