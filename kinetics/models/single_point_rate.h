#pragma once
// The single-point reaction-rate entry models: the temperature, pressure and composition of the
// reacting phase in, the component generation rates per unit phase volume, the reference heats
// of reaction and the heat-of-reaction correction out, through one configuration model and one
// reaction model. The plain model holds the working types; the custom model holds replaceable
// sub-objects whose defaults are the base types.
#include "kinetics/models/reaction_model.h"
#include "types/parameters/option_types.h"

// The members of both single-point models after their configuration reference, in their order.
#define TOLVANE_SINGLE_POINT_MEMBERS                                                               \
    RK_PHASETYPE PHASE;                                                                            \
    RK_TEMPERATURE T;                                                                              \
    RK_PRESSURE P;                                                                                 \
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;                                                \
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MWS;                                                    \
    RK_DENS_MOL RHO;                                                                               \
    RK_YESNO SOLIDCATALYSTPRESENT;                                                                 \
    RK_FRACTION BEDVOIDAGE;                                                                        \
    RK_DENS_MASS CATDENSITY;                                                                       \
    RK_ARRAY_S<RK_REACTION, RK_REACTION> RATE;                                                     \
    RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL> DHRXNREF;                                                 \
    RK_HEAT_REACT QRXNCORR

class TOLVANE_EXPORT RK_UVORXNRATE : public RK_GENERICMODEL {
public:
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;
    TOLVANE_SINGLE_POINT_MEMBERS;
    RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL> IRXNCFGMODEL;
    RK_INTEGERSET RK_IRXNCFGMODEL_SET1;
    RK_UVORXNMODEL IRXNMODEL;

    TOLVANE_TYPE(RK_UVORXNRATE, RK_GENERICMODEL, "Model UVORXNRATE\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNRATE)

class TOLVANE_EXPORT RK_UVORXNRATECUSTOM : public RK_GENERICMODEL {
public:
    RK_Virtual<RK_ARRAY_I<RK_UVORXNBASECFGMODEL, RK_UVORXNBASECFGMODEL>> IRXNCFGMODEL;
    RK_INTEGERSET RK_IRXNCFGMODEL_SET1;
    RK_Virtual<RK_UVORXNBASEMODEL> IRXNMODEL;
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNBASECFG> IRXNCFG;
    TOLVANE_SINGLE_POINT_MEMBERS;

    TOLVANE_TYPE(RK_UVORXNRATECUSTOM, RK_GENERICMODEL, "Model UVORXNRATECUSTOM\t2006.5", Members,
                 Dims, IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNRATECUSTOM)
