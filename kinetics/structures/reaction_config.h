#pragma once
// The reaction configuration the rate laws and shared sub-models read by name: the base's sets
// and stoichiometry, one parameter union per kinetic class and one per reaction. Its assignments
// derive each reaction's class, subclass, relevant components, phases, reverse exponents and
// stoichiometric mixtures from what the user entered.
#include "kinetics/structures/base_config.h"
#include "kinetics/structures/class_union.h"
#include "kinetics/structures/reaction_union.h"

class TOLVANE_EXPORT RK_UVORXNCFG : public RK_UVORXNBASECFG {
public:
    RK_STRINGPARAMETER ID;
    RK_ARRAY_I<RK_UVOCLSPARAMUNION, RK_UVOCLSPARAMUNION> CLSPARAM;
    RK_ARRAY_S<RK_UVORXNPARAMUNION, RK_UVORXNPARAMUNION> RXNPARAM;

    // The coefficient of component c in reaction r, in the reaction's phase. Inside a failure
    // sink a missing reaction, phase, component or coefficient is reported, outside it stops.
    RK_REALVARIABLE& COEF(const char* r, const char* c);

    TOLVANE_TYPE(RK_UVORXNCFG, RK_UVORXNBASECFG, "Structure UVORXNCFG\t2006.5", Members, Dims,
                 Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNCFG)
TOLVANE_EXTERN_STRUCTURE_REF(RK_UVORXNCFG)
