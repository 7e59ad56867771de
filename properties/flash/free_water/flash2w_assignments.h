#pragma once
// The assignments of the free-water flash models, each statement one number in the models'
// common order; the variant with external state leaves out the even compositions and the
// polymer option, which it does not have.
#include "properties/flash/common/flash_assignments.h"
#include "properties/flash/free_water/flash2w_equations.h"

namespace tolvane::flash2w {

// The options from their globals, the flash procedures' rigour "DECANT" (free water decanted)
// among them: PROPMODE, EFFTYPE "Vaporization" (where the model owns it), FLASHBASIS, RIGOR,
// PROPDAMPING and FLASHSMOOTHTOL.
template <class H> void AssignOptions(Assignments& a, H& h) {
    a(h.PROPMODE, (*h.GLOBALPROPMODE).String());
    if constexpr (std::is_base_of_v<RK_STRINGPARAMETER, decltype(h.EFFTYPE)>)
        a(h.EFFTYPE, "Vaporization");
    a(h.FLASHBASIS, (*h.GLOBALFLASHBASIS).String());
    a(h.RIGOR, "DECANT");
    a(h.PROPDAMPING, (*h.GLOBALPROPDAMPING).String());
    a(h.FLASHSMOOTHTOL, (*h.GLOBALFLASHSMOOTHTOL).v());
}

// The wide vapour fraction's range (-1 to 1001, where both liquids vanish), the free water's
// molecular weight from MWW, the efficiencies fixed at 1 and the equilibrium residuals at 0.
template <class H> void AssignFreeWaterStarts(Assignments& a, H& h) {
    const TXValue& c = Components(h);
    flash::AssignWideVapourFractionBounds(a, h.VFR, 1001);
    a(h.MWL2, (*h.MWW).v());
    flash::AssignFixedEach(a, h.EFF1, 1.0, c);
    a(h.EFF2.SPEC(), RK_FIXED);
    a(h.EFF2, 1.0);
    flash::AssignFixedEach(a, h.RESID, 0.0, c);
}

// The plain model's and the model with entropy's: the options, the bounds of T and P, the
// compositions X1, X2, Y and Z at 1/n, the starts above, POLYMERPROP "No", and PROPMODE
// "Rigorous" for polymer systems.
template <class H> void Assign(Assignments& a, H& h) {
    const TXValue& c = Components(h);
    AssignOptions(a, h);
    AssignStateBounds(a, h);
    for (auto* x : {&h.X1, &h.X2, &h.Y, &h.Z}) AssignEvenFractions(a, *x, c);
    AssignFreeWaterStarts(a, h);
    a(h.POLYMERPROP, "No");
    ForceRigorousForPolymers(a, h);
}

} // namespace tolvane::flash2w
