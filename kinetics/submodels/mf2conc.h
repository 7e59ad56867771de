#pragma once
// The composition-to-concentration model: the mole fractions of one phase as the concentrations
// a rate law uses as driving force, in one of ten bases (mole or mass fraction, molarity,
// molality, partial pressure, mass concentration, activities on the mole-fraction and molality
// scales, fugacity, and fugacity relative to a reference pressure).
#include "kinetics/submodels/config_models.h"
#include "types/parameters/holder_links.h"

class TOLVANE_EXPORT RK_MF2CONC : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_MF2CONC_LINKS)
public:
    RK_External<RK_INTEGERPARAMETER> ICFG;
    RK_External<RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL>> IRXNCFGMODEL;
    RK_External<RK_PRESSURE> P;
    RK_External<RK_TEMPERATURE> T;
    RK_REALPARAMETER P_REF;
    RK_STRINGPARAMETER PHASE;
    RK_STRINGPARAMETER CBASIS;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> CONC;
    RK_DENS_MOL RHO;
    RK_MOLWEIGHT MW;
    RK_ARRAY_S<RK_FUGA_VAP, RK_FUGA_VAP> FUGA_COEFF_VAP;
    RK_ARRAY_S<RK_FUGA_LIQ, RK_FUGA_LIQ> FUGA_COEFF_LIQ;
    RK_ARRAY_S<RK_ACT_COEFF_LIQ, RK_ACT_COEFF_LIQ> GAMMA;

    TOLVANE_TYPE(RK_MF2CONC, RK_GENERICMODEL, "Model MF2CONC\t2006.5", Members, Dims, Assignments,
                 Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_MF2CONC)
TOLVANE_EXTERN_ARRAY_OF(I, RK_MF2CONC)
