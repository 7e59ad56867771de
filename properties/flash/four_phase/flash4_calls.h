#pragma once
// The call-site identifiers of the four-phase polymer flash: the statements it shares with the
// three-phase flash's flash by equations and local property method, in that model's row, and the
// polymer phase's own calls.
#include "properties/flash/three_phase/flash3_calls.h"

namespace tolvane::flash4 {

inline constexpr flash3::Calls kFlash4{
    .phaseFactors = {179141416, 179142000, 179142552},
    .locParameters = {179145352, 179147920},
    .locVaporization = {179149064, 179150112},
    .locVapourEnthalpy = 179151376,
    .locVapourDensity = 179152048,
    .locMolWeightVapour = 179156808,
    .locLiquidEnthalpy = {179152720, 179154560},
    .locLiquidMassDensity = {179153312, 179155160},
    .locMolWeightLiquid = {179153888, 179155736},
    .locKValues = {179157456, 179158120},
};

// The polymer phase's enthalpy and molecular weight.
inline constexpr int kPolymerEnthalpy = 179159048;
inline constexpr int kPolymerMolWeight = 179159536;

} // namespace tolvane::flash4
