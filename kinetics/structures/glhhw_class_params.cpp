/*
 * Composes one generalised-LHHW subclass from shared helpers: the adsorption helpers register,
 * dimension, index and start the terms, while phase, basis and pressure unit are members of its
 * own.
 */
#include "kinetics/structures/glhhw_class_params.h"

#include "kinetics/structures/unit_conversions.h"

using namespace tolvane::kinetics;

void RK_GLHHWCLSPARAM::Members(tolvane::Members& m) {
    TOLVANE_ADD(PHASE);
    TOLVANE_ADD(CBASIS);
    RegisterAdsorptionTerms(*this, m, "Number of terms in the Adsorption expression",
                            "Set for adsorption terms");
    TOLVANE_ADD(PRESUNIT);
    TOLVANE_ADD(CONCUNITCONV1);
    TOLVANE_ADD(CONCUNITCONV2);
}

void RK_GLHHWCLSPARAM::Dims() {
    BindAdsorptionTerms(*this);
}

void RK_GLHHWCLSPARAM::IndexSets(tolvane::Assignments& a) {
    AdsorptionIndexSets(*this, a);
}

void RK_GLHHWCLSPARAM::Assignments(tolvane::Assignments& a) {
    AssignAdsorptionTerms(*this, a);
    // RK_UVORXNPARAMUNION calls the same helper with its own basis and unit, so a change there
    // reaches both structures.
    AssignPressureConversion(a, CBASIS, PRESUNIT, CONCUNITCONV1, CONCUNITCONV2);
}

TOLVANE_DEFINE_ROOT(GLHHWCLSPARAM);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_GLHHWCLSPARAM);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_GLHHWCLSPARAM);
