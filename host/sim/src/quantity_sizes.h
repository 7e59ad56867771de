#pragma once
// The size the values of a physical quantity take in a process, in the quantity's base unit: the
// scale a dynamic run judges a value at where the value itself is smaller (a fraction near 0, a
// flow starting from rest), for its absolute tolerance and for the reach of one step.
#include <optional>

class RK_VarParam;

namespace sim {

// The size of the quantity `variable` holds (its PHYSICALQUANTITY): 1 for a quantity whose values
// are of order 1 in their unit (fractions, pressures in bar); none for a variable that names no
// quantity.
std::optional<double> QuantitySize(const RK_VarParam& variable);

} // namespace sim
