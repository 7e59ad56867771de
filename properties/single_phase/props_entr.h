#pragma once
// The mixture entropy model: the molar entropy of a mixture of one, two or three phases, which
// VALIDPHASES names, from the entropies of its phases, each computed rigorously or by a local
// model. A single phase's entropy is the mixture's; for more phases "Molar_Entropy" sums the
// phase entropies weighted by the phase fractions.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_PROPS_ENTR : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPERTY_MODEL_LINKS)
public:
    RK_STRINGPARAMETER VALIDPHASES;
    RK_PROPERTYMODE PROPMODE;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X1;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X2;
    RK_FRACTION VF;
    RK_FRACTION LF;
    RK_FRACTION LF1;
    RK_FRACTION LF2;
    RK_ENTR_MOL_VAP SV;
    RK_ENTR_MOL_LIQ SL;
    RK_ENTR_MOL_LIQ SL1;
    RK_ENTR_MOL_LIQ SL2;
    RK_ENTR_MOL S;
    RK_NOTYPE DSIDV;
    RK_NOTYPE DSIDL1;
    RK_NOTYPE DSIDL2;

    TOLVANE_TYPE(RK_PROPS_ENTR, RK_GENERICMODEL, "Model PROPS_ENTR\t2006.5", Members, Dims,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_ENTR)
