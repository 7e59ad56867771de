/*
 * Generates the member registration and starting values of the power-law and generalised-LHHW
 * reaction structures from one macro, so both run the same coefficient templates.
 */
#include "kinetics/structures/driving_force_params.h"

// The header undefines its two-argument macro of this name, which leaves the name free here. T is
// pasted after RK_, so POWERLAWRXNPARAM yields RK_POWERLAWRXNPARAM::Members; the last line has no
// semicolon because the use supplies it.
#define TOLVANE_DRIVING_FORCE_PARAM_(T)                                                            \
    void RK_##T::Members(tolvane::Members& m) {                                                    \
        tolvane::kinetics::RegisterCoefficients(*this, m);                                         \
    }                                                                                              \
    void RK_##T::Assignments(tolvane::Assignments& a) {                                            \
        tolvane::kinetics::AssignCoefficients(*this, a);                                           \
    }                                                                                              \
    TOLVANE_DEFINE_ROOT(T);                                                                        \
    TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_##T);                                                     \
    TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_##T)

TOLVANE_DRIVING_FORCE_PARAM_(POWERLAWRXNPARAM);
TOLVANE_DRIVING_FORCE_PARAM_(GLHHWRXNPARAM);
