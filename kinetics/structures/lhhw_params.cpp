/*
 * Builds one LHHW reaction's parameters from two shared sets of templates, one for adsorption
 * terms and one for driving-force coefficients; only the terms need dimensions and index sets, as
 * the coefficients are plain scalars.
 */
#include "kinetics/structures/lhhw_params.h"

using namespace tolvane::kinetics;

void RK_LHHWRXNPARAM::Members(tolvane::Members& m) {
    RegisterAdsorptionTerms(*this, m, "Number of term in the Adsoprtion expression",
                            "Set of adsorption terms");
    RegisterCoefficients(*this, m);
}

void RK_LHHWRXNPARAM::Dims() {
    BindAdsorptionTerms(*this);
}

void RK_LHHWRXNPARAM::IndexSets(tolvane::Assignments& a) {
    AdsorptionIndexSets(*this, a);
}

void RK_LHHWRXNPARAM::Assignments(tolvane::Assignments& a) {
    AssignAdsorptionTerms(*this, a);
    AssignCoefficients(*this, a);
}

TOLVANE_DEFINE_ROOT(LHHWRXNPARAM);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_LHHWRXNPARAM);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_LHHWRXNPARAM);
