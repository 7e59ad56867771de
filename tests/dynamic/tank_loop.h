#pragma once
// The example's loop built from the library's defaults: the tank TANK under the on/off
// controller TC, set point 50, with the settings of a loop worked by hand.
#include "onoff_by_hand.h"
#include "sim/flowsheet.h"

namespace dynamic_test {

// The tank starts at `start`; the controller takes the loop's action, output range and band.
void TankLoop(sim::Flowsheet& s, const Loop& loop, double start);

} // namespace dynamic_test
