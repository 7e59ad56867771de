#pragma once
// The parameters of one kinetic class: its rate law, its subclass count and, by rate law, one
// generalised-LHHW parameter structure per subclass or the equilibrium class parameters. The
// power law and LHHW keep all their parameters per reaction.
#include "kinetics/structures/glhhw_class_params.h"

class TOLVANE_EXPORT RK_UVOCLSPARAMUNION : public RK_RXNCLSDEFSTRUCT {
public:
    RK_INTEGERPARAMETER NSUBCLS;
    RK_ARRAY_I<RK_GLHHWCLSPARAM, RK_GLHHWCLSPARAM> GLHHW;
    RK_INTEGERSET RK_GLHHW_SET1;
    RK_ARRAY_I<RK_EQUILCLSPARAM, RK_EQUILCLSPARAM> EQUIL;
    RK_INTEGERSET RK_EQUIL_SET1;

    TOLVANE_TYPE(RK_UVOCLSPARAMUNION, RK_RXNCLSDEFSTRUCT, "Structure UVOCLSPARAMUNION\t2006.5",
                 Members, Dims, IndexSets, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVOCLSPARAMUNION)
TOLVANE_EXTERN_STRUCTURE_REF(RK_UVOCLSPARAMUNION)
TOLVANE_EXTERN_ARRAY_OF(I, RK_UVOCLSPARAMUNION)
