#pragma once
// The reaction container: a replaceable array of IMAXCFGS configuration models and a replaceable
// reaction model, which finds the configuration models under the array's name. No equations.
#include "kinetics/models/reaction_model.h"

class TOLVANE_EXPORT RK_UVORXNCONTAINER : public RK_GENERICMODEL {
public:
    RK_Virtual<RK_ARRAY_I<RK_UVORXNBASECFGMODEL, RK_UVORXNBASECFGMODEL>> IRXNCFGMODEL;
    RK_INTEGERSET RK_IRXNCFGMODEL_SET1;
    RK_Virtual<RK_UVORXNBASEMODEL> IRXNMODEL;
    RK_INTEGERPARAMETER IMAXCFGS;

    TOLVANE_TYPE(RK_UVORXNCONTAINER, RK_GENERICMODEL, "Model UVORXNCONTAINER\t2006.5", Members,
                 Dims, IndexSets);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNCONTAINER)
