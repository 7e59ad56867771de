#pragma once
// The heats of reaction of a reaction configuration: per reaction, the value from the enthalpies
// of its stoichiometric reactant and product mixtures at its reference conditions, the value the
// rate models use (that one, or the user's), and the correction between the two, overall and in
// the reaction's own phase.
#include "brenik/generic.h"
#include "frame/container.h"
#include "kinetics/structures/reaction_config.h"
#include "types/variables/array_instances.h"

class TOLVANE_EXPORT RK_CALCDHRXN : public RK_GENERICMODEL {
public:
    RK_External<RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL>> DHRXNCORR;
    RK_External<RK_ARRAY_SS<RK_ENTH_MOL, RK_ENTH_MOL>> DHRXNCORRPHASE;
    RK_External<RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL>> DHRXNREF;
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;
    RK_STRINGPARAMETER IRXN;
    RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL> DHPROP;
    RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL> HREAC;
    RK_ARRAY_S<RK_ENTH_MOL, RK_ENTH_MOL> HPROD;

    TOLVANE_TYPE(RK_CALCDHRXN, RK_GENERICMODEL, "Model CALCDHRXN\t2006.5", Members, Dims,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_CALCDHRXN)
TOLVANE_EXTERN_ARRAY_OF(I, RK_CALCDHRXN)
