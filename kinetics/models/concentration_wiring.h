#pragma once
// The concentration wiring of a reaction model: each composition-to-concentration model receives
// the molar density, mole fractions and mean molecular weight of the phase its concentration
// type names.
#include "kinetics/submodels/mf2conc.h"

class TOLVANE_EXPORT RK_CALCCONC : public RK_GENERICMODEL {
public:
    RK_External<RK_ARRAY_I<RK_MF2CONC, RK_MF2CONC>> DRVFORCE;
    RK_External<RK_INTEGERPARAMETER> ICFG;
    RK_External<RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL>> IRXNCFGMODEL;
    RK_External<RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT>> MW;
    RK_External<RK_PRESSURE> P;
    RK_External<RK_ARRAY_S<RK_DENS_MOL, RK_DENS_MOL>> RHO;
    RK_External<RK_ARRAY_SS<RK_MOLEFRACTION, RK_MOLEFRACTION>> Z;
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;

    TOLVANE_TYPE(RK_CALCCONC, RK_GENERICMODEL, "Model CALCCONC\t2006.5", Members, Assignments,
                 Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_CALCCONC)
