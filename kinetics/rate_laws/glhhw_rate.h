#pragma once
// The generalised LHHW rate of one reaction: the power law's driving force divided by the
// adsorption expression that the reaction's class model computes for its class and subclass.
#include "kinetics/rate_laws/driving_force_assignments.h"

class TOLVANE_EXPORT RK_GLHHWRXNRATE : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_RATE_LAW_LINKS)
public:
    TOLVANE_RATE_LAW_EXTERNALS;
    RK_REALVARIABLE DFC;
    RK_REALVARIABLE DFCREV;
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> COMPDRVFORCETERM;
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> COMPDRVFORCETERMREV;
    RK_STRINGSET ACTIVECOMPS;
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> CONCUSER;
    RK_REALVARIABLE DRVSCALE;
    RK_ARRAY_I<RK_CALCKEQ, RK_CALCKEQ> EQUILCALC;
    RK_INTEGERSET RK_EQUILCALC_SET1;

    // The class model whose adsorption expression divides this reaction's rate.
    RK_GLHHWCLSDIST& ClassModel();

    TOLVANE_TYPE(RK_GLHHWRXNRATE, RK_GENERICMODEL, "Model GLHHWRXNRATE\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_GLHHWRXNRATE)
TOLVANE_EXTERN_ARRAY_OF(I, RK_GLHHWRXNRATE)
