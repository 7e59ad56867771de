#pragma once
// The conversion factors a rate law applies to reach the user's units: the rate unit on the
// reaction's rate basis, and the pressure unit of partial pressures.
#include "frame/assignments.h"
#include "zebexp/variables.h"

namespace tolvane::kinetics {

// Fixes the factor at 1 and the offset at 0, then, for partial pressures, gives the first unit
// of the table that matches PRESUNIT. Every unit's statements keep their numbers.
void AssignPressureConversion(Assignments& a, const RK_VarParamProp& basis,
                              const RK_VarParamProp& unit, RK_REALVARIABLE& factor,
                              RK_REALVARIABLE& offset);

// Fixes the factor at 1, then gives the first unit of the basis's table that matches.
void AssignRateConversion(Assignments& a, const RK_VarParamProp& basis,
                          const RK_VarParamProp& volumeUnit, const RK_VarParamProp& weightUnit,
                          RK_REALVARIABLE& factor);

} // namespace tolvane::kinetics
