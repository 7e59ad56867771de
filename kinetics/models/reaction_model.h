#pragma once
// The reaction model of one evaluation point. The base declares the point's state, the
// per-reaction rate quantities and the outputs with their defaults and states no equation; it is
// what replaceable reaction models derive from. The full model holds the concentration models,
// the concentration wiring, the class unions and one rate-law union per reaction, and forms each
// phase's mean molecular weight, each component's net generation rate per phase and the
// heat-of-reaction correction.
#include "kinetics/models/concentration_wiring.h"
#include "kinetics/models/rate_law_union.h"
#include "zebexp/row_start.h"

// The driver starts a reaction model's rows one at a time: its equilibrium and rate constants
// then start at their values for its state.
class TOLVANE_EXPORT RK_UVORXNBASEMODEL : public RK_GENERICMODEL, public RK_RowStartedModel {
public:
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNBASECFG> IRXNCFG;
    RK_INTEGERPARAMETER ICFG;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_SS<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_ARRAY_S<RK_DENS_MOL, RK_DENS_MOL> RHO;
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MW;
    RK_ARRAY_S<RK_FRACTION, RK_FRACTION> HOLDUP;
    RK_ARRAY_S<RK_FRACTION, RK_FRACTION> CATEFF;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> K;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> KREV;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> KEQ;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> LNKEQ;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> DRVFORCETERM;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> DRVFORCETERMREV;
    RK_ARRAY_S<RK_REACTION, RK_REACTION> RATE;
    RK_ARRAY_SS<RK_REACTION, RK_REACTION> COMPRATE;
    RK_HEAT_REACT QRXNCORR;
    RK_ARRAY_S<RK_HEAT_REACT, RK_HEAT_REACT> QRXNCORRPHASE;

    TOLVANE_TYPE(RK_UVORXNBASEMODEL, RK_GENERICMODEL, "Model UVORXNBASEMODEL\t2006.5", Members,
                 Dims, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNBASEMODEL)
TOLVANE_EXTERN_ARRAY_OF(I, RK_UVORXNBASEMODEL)

class TOLVANE_EXPORT RK_UVORXNMODEL : public RK_UVORXNBASEMODEL {
public:
    RK_External<RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL>> IRXNCFGMODEL;
    RK_ARRAY_S<RK_UVORXNSTATUS, RK_UVORXNSTATUS> RXNSTATUS;
    RK_ARRAY_I<RK_MF2CONC, RK_MF2CONC> DRVFORCE;
    RK_CALCCONC IDRVFORCE;
    RK_ARRAY_I<RK_UVOCLSDISTUNION, RK_UVOCLSDISTUNION> CLSDIST;
    RK_ARRAY_S<RK_UVORXNDISTUNION, RK_UVORXNDISTUNION> RXNDIST;

    TOLVANE_TYPE(RK_UVORXNMODEL, RK_UVORXNBASEMODEL, "Model UVORXNMODEL\t2006.5", Members, Dims,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNMODEL)
TOLVANE_EXTERN_ARRAY_OF(I, RK_UVORXNMODEL)
