#pragma once
// The liquid property model with, besides, the liquid's molar entropy: the liquid model's members,
// assignments and calls with one entropy call in every branch, all in one group.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_PROPS_LIQ_ENTR : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPERTY_MODEL_LINKS)
public:
    RK_PROPERTYMODE PROPMODE;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X;
    RK_ENTH_MOL_LIQ H;
    RK_DENS_MOL_LIQ RHO;
    RK_MOLWEIGHT MW;
    RK_ENTR_MOL_LIQ S;
    RK_DENS_MASS_LIQ RHOM;
    RK_NOTYPE DSID;
    RK_NOTYPE DSID_ENTR;
    RK_YESNO POLYMERPROP;
    RK_STRINGSET SEGMENTS;
    RK_ZMOM_MASS ZMOMC;
    RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS> SFLOWC;
    RK_SMOM_MASS SMOMC;

    TOLVANE_TYPE(RK_PROPS_LIQ_ENTR, RK_GENERICMODEL, "Model PROPS_LIQ_ENTR\t2006.5", Members, Dims,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_LIQ_ENTR)
