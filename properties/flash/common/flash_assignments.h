#pragma once
// The assignment statements the flash models share, each one number (a statement over the
// components takes one number for all of them). Each model states them in its own order.
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "properties/common/external_members.h"
#include "zebexp/parameters.h"

#include <type_traits>

namespace tolvane::flash {

// The options from their globals: PROPMODE, EFFTYPE "Vaporization" (where the model owns it),
// FLASHBASIS, PROPDAMPING and FLASHSMOOTHTOL.
template <class H> void AssignFlashOptions(Assignments& a, H& h) {
    a(h.PROPMODE, (*h.GLOBALPROPMODE).String());
    if constexpr (std::is_base_of_v<RK_STRINGPARAMETER, decltype(h.EFFTYPE)>)
        a(h.EFFTYPE, "Vaporization");
    a(h.FLASHBASIS, (*h.GLOBALFLASHBASIS).String());
    a(h.PROPDAMPING, (*h.GLOBALPROPDAMPING).String());
    a(h.FLASHSMOOTHTOL, (*h.GLOBALFLASHSMOOTHTOL).v());
}

// The wide vapour fraction's own range, as integers: from -1 to `upper`.
inline void AssignWideVapourFractionBounds(Assignments& a, RK_REALVARIABLE& VFR, int upper) {
    a(VFR.LOWER(), -1);
    a(VFR.UPPER(), upper);
}

// The range of a vapour-liquid flash, -1 to 2.
inline void AssignWideVapourFractionBounds(Assignments& a, RK_REALVARIABLE& VFR) {
    AssignWideVapourFractionBounds(a, VFR, 2);
}

// Each element of `array` over the components fixed (one statement), then given `value`
// (another).
template <class A>
void AssignFixedEach(Assignments& a, A& array, double value, const TXValue& components) {
    a.each(components, [&](const char* c) { a(array(c).SPEC(), RK_FIXED); });
    a.each(components, [&](const char* c) { a(array(c), value); });
}

// POLYMERPROP "No", then SEGMENTS from the component list's option.
template <class H> void AssignPolymerSegments(Assignments& a, H& h) {
    a(h.POLYMERPROP, "No");
    a(h.SEGMENTS, Option(h, "SEGMENTS"));
}

} // namespace tolvane::flash
