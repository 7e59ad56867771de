#pragma once
// The parameters of one generalised-LHHW subclass: its adsorption terms, the phase and basis of
// the concentrations in them, and the conversion of partial pressures from the user's unit.
#include "kinetics/structures/adsorption_terms.h"
#include "kinetics/structures/attribute_bases.h"

class TOLVANE_EXPORT RK_GLHHWCLSPARAM : public RK_UVORXNATTRDEF {
public:
    RK_RXNPHASEDEF PHASE;
    RK_CBASISDEF CBASIS;
    TOLVANE_ADSORPTION_TERMS;
    RK_PRESUNITDEF PRESUNIT;
    RK_REALVARIABLE CONCUNITCONV1;
    RK_REALVARIABLE CONCUNITCONV2;

    TOLVANE_TYPE(RK_GLHHWCLSPARAM, RK_UVORXNATTRDEF, "Structure GLHHWCLSPARAM\t2006.5", Members,
                 Dims, IndexSets, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_GLHHWCLSPARAM)
TOLVANE_EXTERN_STRUCTURE_REF(RK_GLHHWCLSPARAM)
TOLVANE_EXTERN_ARRAY_OF(I, RK_GLHHWCLSPARAM)
