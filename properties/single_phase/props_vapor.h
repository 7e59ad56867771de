#pragma once
// The vapour property model: molar enthalpy, molar density and molecular weight of a vapour at
// the temperature, pressure and composition its container gives it, by the property method its
// options select. Also the conditional vapour sub-model that streams hold in PVAP arrays.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_PROPS_VAPOR : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPERTY_MODEL_LINKS)
public:
    RK_PROPERTYMODE PROPMODE;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_ENTH_MOL_VAP H;
    RK_DENS_MOL_VAP RHO;
    RK_MOLWEIGHT MW;
    RK_NOTYPE DSID;
    RK_YESNO POLYMERPROP;
    RK_STRINGSET SEGMENTS;
    RK_ZMOM_MASS ZMOMC;
    RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS> SFLOWC;
    RK_SMOM_MASS SMOMC;

    TOLVANE_TYPE(RK_PROPS_VAPOR, RK_GENERICMODEL, "Model PROPS_VAPOR\t2006.5", Members, Dims,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_VAPOR)

// The conditional vapour sub-model of the stream sensor and the material and polymer streams.
using RK_PVAP_ARRAY = RK_ARRAY_I<RK_PROPS_VAPOR, RK_PROPS_VAPOR>;
extern template class RK_ARRAY_I<RK_PROPS_VAPOR, RK_PROPS_VAPOR>;
TOLVANE_EXTERN_WRAPPERS(RK_ARRAY_I<RK_PROPS_VAPOR, RK_PROPS_VAPOR>)
