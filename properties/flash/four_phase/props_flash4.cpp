#include "properties/flash/four_phase/props_flash4.h"

#include "properties/flash/four_phase/flash4_members.h"
#include "properties/flash/three_phase/flash3_members.h"

#include <initializer_list>

using namespace tolvane;

void RK_PROPS_FLASH4::Members(tolvane::Members& m) {
    TOLVANE_FLASH4_STATE(TOLVANE_FLASH4_REGISTER)
    TOLVANE_ADD(POLYNRTL);
    TOLVANE_ADD(PROPMODE, "Property calculation method");
    TOLVANE_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_ADD(RIGOR);
    TOLVANE_ADD(PROPDAMPING, "Local property damping flag");
    TOLVANE_ADD(FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash");
    TOLVANE_ADD(LLSTABILITYCHECK, "Check for liquid-liquid stability");
    TOLVANE_ADD(KEYCOMPS, "Key components");
    TOLVANE_ADD(RK_KEYCOMPSA_SET1);
    TOLVANE_ADD(KEYCOMPSA);
    TOLVANE_ADD(LIQIDMETHOD, "Liquid phase identification method");
    TOLVANE_ADD(Z);
    TOLVANE_ADD(VFR);
    TOLVANE_ADD(H);
    TOLVANE_ADD(MWV);
    TOLVANE_ADD(EFF1, "Liquid 1 component efficiency");
    TOLVANE_ADD(EFF2, "Liquid 2 component efficiency");
    TOLVANE_ADD(YIN);
    TOLVANE_ADD(RESID);
    TOLVANE_ADD(POLYMER);
    TOLVANE_ADD(K1);
    TOLVANE_ADD(K2);
    TOLVANE_ADD(KPC);
    TOLVANE_ADD(RHOML2);
    TOLVANE_ADD(LOCK1);
    TOLVANE_ADD(LOCK2);
    TOLVANE_ADD(VFACTOR);
    TOLVANE_ADD(L1FACTOR);
    TOLVANE_ADD(L2FACTOR);
    TOLVANE_ADD(PFACTOR);
    TOLVANE_ADD(ZFACTOR);
    TOLVANE_ADD(DSID);
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(TMOMC);
}

// The own arrays over the component list; the externals are the enclosing model's.
void RK_PROPS_FLASH4::Dims() {
    KEYCOMPSA.SetDim(RK_KEYCOMPSA_SET1);
    for (RK_BASE_S* a :
         std::initializer_list<RK_BASE_S*>{&Z, &EFF1, &EFF2, &YIN, &RESID, &K1, &K2, &KPC})
        BindToComponents(*a, *this);
}

void RK_PROPS_FLASH4::IndexSets(tolvane::Assignments& a) {
    AssignKeyComponentIndexSet(a, *this);
}

// The polymer component list's name, the three-phase flash's options, bounds and fixed slots
// (the bounds going to the enclosing model's T and P), then the polymer components and segments
// from the component list's options, the unused K-values' range and the third moment fixed at 0.
// None without the enclosing model's members.
void RK_PROPS_FLASH4::Assignments(tolvane::Assignments& a) {
    if (!flash4::Bound(*this)) return;
    const TXValue& c = Components(*this);
    a(POLYNRTL, "Polymer");
    flash3::Assign(a, *this);
    a(POLYMER, Option(*this, "POLYMER"));
    a.each(c, [&](const char* i) { a(KPC(i).LOWER(), 0); });
    a.each(c, [&](const char* i) { a(KPC(i).UPPER(), 1e300); });
    a(SEGMENTS, Option(*this, "SEGMENTS"));
    a(TMOMC, 0);
    a(TMOMC.SPEC(), RK_FIXED);
}

TOLVANE_DEFINE_ROOT(PROPS_FLASH4);
