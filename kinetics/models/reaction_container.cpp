/*
 * Makes IMAXCFGS set the size of the replaceable configuration array: IndexSets turns the count
 * into an index set, and Dims ties the array to that set.
 */
#include "kinetics/models/reaction_container.h"

void RK_UVORXNCONTAINER::Members(tolvane::Members& m) {
    TOLVANE_ADD(RK_IRXNCFGMODEL_SET1);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(IRXNMODEL);
    TOLVANE_ADD(IMAXCFGS);
}

void RK_UVORXNCONTAINER::Dims() {
    if (auto* models = IRXNCFGMODEL.Link()) models->SetDim(RK_IRXNCFGMODEL_SET1);
}

// The configuration models 1 to IMAXCFGS.
void RK_UVORXNCONTAINER::IndexSets(tolvane::Assignments& a) {
    // An IMAXCFGS of 0 gives an empty range.
    a.indexSet(RK_IRXNCFGMODEL_SET1, RK_IntSetValue(1, IMAXCFGS.Integer()));
}

TOLVANE_DEFINE_ROOT(UVORXNCONTAINER);
