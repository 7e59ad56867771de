#pragma once
// The liquid-free-water model: a liquid at T, P and composition Z split into an organic liquid
// (X1, LF1) and a free-water phase of water alone (X2, LF2), with the water K-value KLW between
// them, each phase's enthalpy, densities and molecular weight, and the liquid's enthalpy H.
// Also the conditional liquid-free-water sub-model that streams hold in PLIQW arrays.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/numeric_types.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "zebexp/equilibrium.h"

class TOLVANE_EXPORT RK_PROPS_LWE : public RK_GENERICMODEL, public RK_EquilibriumModel {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPS_LWE_LINKS)
public:
    RK_PROPERTYMODE PROPMODE;
    RK_FLASHMODE FLASHBASIS;
    RK_FLASHSMOOTHTOL FLASHSMOOTHTOL;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X1;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X2;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_FRACTION LF1;
    RK_FRACTION LF2;
    RK_ENTH_MOL H;
    RK_ENTH_MOL_LIQ HL1;
    RK_ENTH_MOL_LIQ HL2;
    RK_DENS_MOL_LIQ RHOL1;
    RK_DENS_MOL_LIQ RHOL2;
    RK_MOLWEIGHT MWL1;
    RK_MOLWEIGHT MWL2;
    RK_POS_SMALL EFF;
    RK_K_VALUE KLW;
    RK_DENS_MASS_LIQ RHOML1;
    RK_DENS_MASS_LIQ RHOML2;
    RK_PHASEFACTOR L1FACTOR;
    RK_PHASEFACTOR L2FACTOR;
    RK_NOTYPE ZFACTOR;
    RK_NOTYPE DSID;
    RK_YESNO POLYMERPROP;
    RK_STRINGSET SEGMENTS;
    RK_ZMOM_MASS ZMOMC;
    RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS> SFLOWC;
    RK_SMOM_MASS SMOMC;

    int StartFromRoutine() override;
    std::string DisagreementWithRoutine() override;

    TOLVANE_TYPE(RK_PROPS_LWE, RK_GENERICMODEL, "Model PROPS_LWE\t2006.5", Members, Dims,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_LWE)

// The conditional liquid-free-water sub-model of the stream sensor and the material and polymer
// streams.
using RK_PLIQW_ARRAY = RK_ARRAY_I<RK_PROPS_LWE, RK_PROPS_LWE>;
extern template class RK_ARRAY_I<RK_PROPS_LWE, RK_PROPS_LWE>;
TOLVANE_EXTERN_WRAPPERS(RK_ARRAY_I<RK_PROPS_LWE, RK_PROPS_LWE>)
