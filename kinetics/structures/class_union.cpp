/*
 * Sizes one kinetic class's parameter arrays from its rate law: the law and NSUBCLS fill the index
 * sets, and Dims ties each array to its set.
 */
#include "kinetics/structures/class_union.h"

#include "frame/vocabulary/options.h"

using tolvane::is;

void RK_UVOCLSPARAMUNION::Members(tolvane::Members& m) {
    TOLVANE_ADD(NSUBCLS, "Number of subclasses");
    TOLVANE_ADD(RK_GLHHW_SET1);
    TOLVANE_ADD(GLHHW);
    TOLVANE_ADD(RK_EQUIL_SET1);
    TOLVANE_ADD(EQUIL);
}

void RK_UVOCLSPARAMUNION::Dims() {
    GLHHW.SetDim(RK_GLHHW_SET1);
    EQUIL.SetDim(RK_EQUIL_SET1);
}

void RK_UVOCLSPARAMUNION::IndexSets(tolvane::Assignments& a) {
    // With NSUBCLS at 1, a GLHHW class gets the set 1..1; under another law the upper end is 0 and
    // the set is empty.
    a.indexSet(RK_GLHHW_SET1, RK_IntSetValue(1, is(RXNCLASS, "GLHHW") ? NSUBCLS.Integer() : 0));
    a.indexSet(RK_EQUIL_SET1, RK_IntSetValue(1, is(RXNCLASS, "Equil") ? 1 : 0));
}

// One subclass, the only count a host or another model library expects of the union.
void RK_UVOCLSPARAMUNION::Assignments(tolvane::Assignments& a) {
    a(NSUBCLS, 1);
    a(NSUBCLS.LOWER(), 1);
    a(NSUBCLS.UPPER(), 1);
}

TOLVANE_DEFINE_ROOT(UVOCLSPARAMUNION);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_UVOCLSPARAMUNION);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_UVOCLSPARAMUNION);
