#pragma once
// The parameters of one LHHW reaction: its adsorption terms and its driving-force coefficients.
#include "kinetics/structures/adsorption_terms.h"
#include "kinetics/structures/driving_force_coefficients.h"
#include "kinetics/structures/global_structure_ref.h"

class TOLVANE_EXPORT RK_LHHWRXNPARAM : public RK_GENERICSTRUCTURE {
public:
    TOLVANE_ADSORPTION_TERMS;
    TOLVANE_DRIVING_FORCE_COEFFICIENTS;

    TOLVANE_TYPE(RK_LHHWRXNPARAM, RK_GENERICSTRUCTURE, "Structure LHHWRXNPARAM\t2006.5", Members,
                 Dims, IndexSets, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_LHHWRXNPARAM)
TOLVANE_EXTERN_STRUCTURE_REF(RK_LHHWRXNPARAM)
TOLVANE_EXTERN_ARRAY_OF(I, RK_LHHWRXNPARAM)
