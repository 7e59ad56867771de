#pragma once
// The configuration models: a reaction configuration brought into a reaction-rate model as
// variables and local options. The base carries the catalyst data, the component molecular
// weights and the heats of reaction; the full model adds the reaction activities and their
// products, the homotopy fraction, the reaction switches, the local options and the
// heat-of-reaction sub-model.
#include "kinetics/submodels/heat_of_reaction.h"
#include "types/parameters/parameter_arrays.h"

class TOLVANE_EXPORT RK_UVORXNBASECFGMODEL : public RK_GENERICMODEL {
public:
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNBASECFG> IRXNCFG;
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MWS;
    RK_CAT_FRACTION BEDVOIDAGE;
    RK_DENS_MASS_SOL CATDENSITY;
    RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL> DHRXNREF;
    RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL> DHRXNCORR;
    RK_ARRAY_SS<RK_ENTH_MOL, RK_ENTH_MOL> DHRXNCORRPHASE;

    TOLVANE_TYPE(RK_UVORXNBASECFGMODEL, RK_GENERICMODEL, "Model UVORXNBASECFGMODEL\t2006.5",
                 Members, Dims, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNBASECFGMODEL)
TOLVANE_EXTERN_ARRAY_OF(I, RK_UVORXNBASECFGMODEL)

class TOLVANE_EXPORT RK_UVORXNCFGMODEL : public RK_UVORXNBASECFGMODEL {
public:
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> RXNACT;
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> TOTALACT;
    RK_FRACTION HOMFRACREAC;
    RK_ARRAY_S<RK_UVORXNSTATUS, RK_UVORXNSTATUS> RXNSTATUS;
    RK_YESNO CALCHEATOFREACTION;
    RK_ARRAY_I<RK_CALCDHRXN, RK_CALCDHRXN> CALCDHRXN;
    RK_INTEGERSET RK_CALCDHRXN_SET1;
    RK_POWMETHODDEF POWMETHOD;
    RK_REALPARAMETER EPSPOW;

    TOLVANE_TYPE(RK_UVORXNCFGMODEL, RK_UVORXNBASECFGMODEL, "Model UVORXNCFGMODEL\t2006.5", Members,
                 Dims, IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNCFGMODEL)
TOLVANE_EXTERN_ARRAY_OF(I, RK_UVORXNCFGMODEL)
