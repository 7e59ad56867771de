/*
 * Joins the plain liquid-liquid model to the shared templates: registration is done here, while
 * dimensions, assignments, equations, start and check pass the model itself to functions written
 * over any model with these member names.
 */
#include "properties/liquid_liquid/props_lle.h"

#include "properties/liquid_liquid/liquid_split_start.h"
#include "properties/liquid_liquid/lle_model.h"

using namespace tolvane;

namespace {
// The first of the model's call identifiers.
constexpr int kLleFirstCall = 120301;
} // namespace

void RK_PROPS_LLE::Members(tolvane::Members& m) {
    TOLVANE_LLE_OPTIONS(TOLVANE_LLE_REGISTER)
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(X1);
    TOLVANE_ADD(X2);
    TOLVANE_ADD(Z);
    TOLVANE_ADD(LF1);
    TOLVANE_ADD(LF2);
    TOLVANE_ADD(H);
    TOLVANE_ADD(HL1);
    TOLVANE_ADD(HL2);
    TOLVANE_LLE_PROPERTIES(TOLVANE_LLE_REGISTER)
}

// X1 and X2 are bound here because BindArrays leaves them out: they belong to the model only in
// this form.
void RK_PROPS_LLE::Dims() {
    BindToComponents(X1, *this);
    BindToComponents(X2, *this);
    lle::BindArrays(*this);
}

void RK_PROPS_LLE::IndexSets(tolvane::Assignments& a) {
    lle::IndexSets(a, *this);
}

void RK_PROPS_LLE::Assignments(tolvane::Assignments& a) {
    lle::Assign(a, *this);
}

// The 24 places of the call enum give identifiers 120301 to 120324.
void RK_PROPS_LLE::Equations(Model& m) {
    lle::Equations(m, *this, kLleFirstCall);
}

int RK_PROPS_LLE::StartFromRoutine() {
    return flash::StartTwoLiquids(*this);
}

std::string RK_PROPS_LLE::DisagreementWithRoutine() {
    return flash::TwoLiquidsDisagreement(*this, lle::SolvesRoutineEquilibrium(*this));
}

TOLVANE_DEFINE_ROOT(PROPS_LLE);
