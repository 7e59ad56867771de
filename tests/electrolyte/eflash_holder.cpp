/*
 * Registers the enclosing model's members, the flash F among them, and binds its arrays to its
 * components.
 */
#include "eflash_fixture.h"

void RK_EFLASHHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(EFFTYPE);
    TOLVANE_ADD(GEN);
    TOLVANE_ADD(HLS);
    TOLVANE_ADD(HV);
    TOLVANE_ADD(LSF);
    TOLVANE_ADD(MWV);
    TOLVANE_ADD(P);
    TOLVANE_ADD(RHOV);
    TOLVANE_ADD(T);
    TOLVANE_ADD(VF);
    TOLVANE_ADD(XS);
    TOLVANE_ADD(Y);
    TOLVANE_ADD(F);
}

void RK_EFLASHHOLDER::Dims() {
    // GEN's element type differs from that of XS and Y, hence the base pointers.
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&GEN, &XS, &Y})
        tolvane::BindToComponents(*a, *this);
}
