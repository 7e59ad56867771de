#pragma once
// The vapour property model with, besides, the vapour's molar entropy: every member, assignment
// and call of the vapour model, and one group of its own for the entropy.
#include "properties/single_phase/props_vapor.h"

class TOLVANE_EXPORT RK_PROPS_VAP_ENTR : public RK_PROPS_VAPOR {
public:
    RK_ENTR_MOL_VAP S;
    RK_NOTYPE DSID_ENTR;

    TOLVANE_TYPE(RK_PROPS_VAP_ENTR, RK_PROPS_VAPOR, "Model PROPS_VAP_ENTR\t2006.5", Members,
                 Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_VAP_ENTR)
