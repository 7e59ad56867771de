#pragma once
// The per-class sub-model of a reaction-rate model: for a generalised-LHHW class, one class model
// per subclass, each reaching the rate model's state through the union's externals of the same
// names; for any other rate law, nothing.
#include "kinetics/submodels/glhhw_class_model.h"

class TOLVANE_EXPORT RK_UVOCLSDISTUNION : public RK_GENERICMODEL {
public:
    TOLVANE_CLASS_STATE_EXTERNALS();
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;
    RK_INTEGERPARAMETER ICLS;
    RK_INTEGERPARAMETER ICLSCONCTYPE;
    RK_ARRAY_I<RK_GLHHWCLSDIST, RK_GLHHWCLSDIST> GLHHW;
    RK_INTEGERSET RK_GLHHW_SET1;

    TOLVANE_TYPE(RK_UVOCLSDISTUNION, RK_GENERICMODEL, "Model UVOCLSDISTUNION\t2006.5", Members,
                 Dims, IndexSets, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVOCLSDISTUNION)
TOLVANE_EXTERN_ARRAY_OF(I, RK_UVOCLSDISTUNION)
