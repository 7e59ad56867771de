#pragma once
// The plug-flow reaction-rate entry models: the single-point evaluation repeated at NPOINTS
// points, each with its own reaction model, state, density, rates and heat-of-reaction
// correction, and one configuration model, molecular weights and reference heats for the whole
// profile. The plain model holds the working types; the custom model holds replaceable arrays
// whose defaults hold the base types.
#include "kinetics/models/reaction_model.h"
#include "types/parameters/option_types.h"

// The members of both plug-flow models between their sub-models, in their order.
#define TOLVANE_PLUG_FLOW_MEMBERS                                                                  \
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;                                               \
    RK_INTEGERPARAMETER NPOINTS;                                                                   \
    RK_PHASETYPE PHASE;                                                                            \
    RK_INTEGERSET RK_T_SET1;                                                                       \
    RK_ARRAY_I<RK_TEMPERATURE, RK_TEMPERATURE> T;                                                  \
    RK_INTEGERSET RK_P_SET1;                                                                       \
    RK_ARRAY_I<RK_PRESSURE, RK_PRESSURE> P;                                                        \
    RK_INTEGERSET RK_Z_SET2;                                                                       \
    RK_ARRAY_SI<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;                                               \
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MWS;                                                    \
    RK_INTEGERSET RK_RHO_SET1;                                                                     \
    RK_ARRAY_I<RK_DENS_MOL, RK_DENS_MOL> RHO;                                                      \
    RK_YESNO SOLIDCATALYSTPRESENT;                                                                 \
    RK_FRACTION BEDVOIDAGE;                                                                        \
    RK_DENS_MASS CATDENSITY;                                                                       \
    RK_INTEGERSET RK_RATE_SET2;                                                                    \
    RK_ARRAY_SI<RK_REACTION, RK_REACTION> RATE;                                                    \
    RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL> DHRXNREF;                                                 \
    RK_INTEGERSET RK_QRXNCORR_SET1;                                                                \
    RK_ARRAY_I<RK_HEAT_REACT, RK_HEAT_REACT> QRXNCORR

class TOLVANE_EXPORT RK_UVOPLUGRXNRATE : public RK_GENERICMODEL {
public:
    TOLVANE_PLUG_FLOW_MEMBERS;
    RK_INTEGERSET RK_IRXNCFGMODEL_SET1;
    RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL> IRXNCFGMODEL;
    RK_INTEGERSET RK_IRXNMODEL_SET1;
    RK_ARRAY_I<RK_UVORXNMODEL, RK_UVORXNMODEL> IRXNMODEL;

    TOLVANE_TYPE(RK_UVOPLUGRXNRATE, RK_GENERICMODEL, "Model UVOPLUGRXNRATE\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVOPLUGRXNRATE)

class TOLVANE_EXPORT RK_UVOPLUGRXNRATECUSTOM : public RK_GENERICMODEL {
public:
    RK_INTEGERSET RK_IRXNCFGMODEL_SET1;
    RK_Virtual<RK_ARRAY_I<RK_UVORXNBASECFGMODEL, RK_UVORXNBASECFGMODEL>> IRXNCFGMODEL;
    RK_INTEGERSET RK_IRXNMODEL_SET1;
    RK_Virtual<RK_ARRAY_I<RK_UVORXNBASEMODEL, RK_UVORXNBASEMODEL>> IRXNMODEL;
    TOLVANE_PLUG_FLOW_MEMBERS;

    TOLVANE_TYPE(RK_UVOPLUGRXNRATECUSTOM, RK_GENERICMODEL, "Model UVOPLUGRXNRATECUSTOM\t2006.5",
                 Members, Dims, IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVOPLUGRXNRATECUSTOM)
