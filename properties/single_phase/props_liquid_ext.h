#pragma once
// The liquid property model with external state: the liquid model whose temperature, pressure
// and composition are the enclosing model's members of those names. Created as a root, with no
// enclosing model to stand for, it fails its assignments and its set-up with a message.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_PROPS_LIQUID_EXT : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPERTY_MODEL_LINKS)
public:
    RK_External<RK_PRESSURE> P;
    RK_External<RK_TEMPERATURE> T;
    RK_External<RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>> X;
    RK_PROPERTYMODE PROPMODE;
    RK_ENTH_MOL_LIQ H;
    RK_DENS_MOL_LIQ RHO;
    RK_MOLWEIGHT MW;
    RK_DENS_MASS_LIQ RHOM;
    RK_NOTYPE DSID;
    RK_YESNO POLYMERPROP;
    RK_STRINGSET SEGMENTS;
    RK_ZMOM_MASS ZMOMC;
    RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS> SFLOWC;
    RK_SMOM_MASS SMOMC;

    TOLVANE_TYPE(RK_PROPS_LIQUID_EXT, RK_GENERICMODEL, "Model PROPS_LIQUID_EXT\t2006.5", Members,
                 Dims, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_LIQUID_EXT)
