#pragma once

#include "phase_adapters.h"

// The equilibrium routines that other forms (the polymer ones) reuse. Read only once the library
// has been initialised, that is, from within a call.
namespace wyl {

const routine::Routine& vapour_liquid_k_values();
const routine::Routine& liquid_liquid_k_values();
const routine::Routine& water_k_values();
const routine::Routine& liquid_water_k_value();
const routine::Routine& vapour_fugacity_coefficients();
const routine::Routine& liquid_fugacity_coefficients();

} // namespace wyl
