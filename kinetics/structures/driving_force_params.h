#pragma once
// The forward and reverse driving-force coefficients of one reaction: the same structure for the
// power law and the generalised LHHW law, told apart only by their container ids.
#include "frame/container.h"
#include "kinetics/structures/driving_force_coefficients.h"
#include "kinetics/structures/global_structure_ref.h"

#define TOLVANE_DRIVING_FORCE_PARAM_(T, ID)                                                        \
    class TOLVANE_EXPORT RK_##T : public RK_GENERICSTRUCTURE {                                     \
    public:                                                                                        \
        TOLVANE_DRIVING_FORCE_COEFFICIENTS;                                                        \
        TOLVANE_TYPE(RK_##T, RK_GENERICSTRUCTURE, ID, Members, Assignments);                       \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(RK_##T)                                                                \
    TOLVANE_EXTERN_STRUCTURE_REF(RK_##T)                                                           \
    TOLVANE_EXTERN_ARRAY_OF(I, RK_##T)

TOLVANE_DRIVING_FORCE_PARAM_(POWERLAWRXNPARAM, "Structure POWERLAWRXNPARAM\t2006.5")
TOLVANE_DRIVING_FORCE_PARAM_(GLHHWRXNPARAM, "Structure GLHHWRXNPARAM\t2006.5")

#undef TOLVANE_DRIVING_FORCE_PARAM_
