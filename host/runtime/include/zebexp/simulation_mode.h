#pragma once
// What the host is solving: a steady state, a dynamic run, or the initialisation of a dynamic
// run. The driver (or a test) sets it; routines read it through the C entry points below, since
// they are loaded as plain shared libraries.

#ifdef __cplusplus
extern "C" {
#endif
// The simulation mode as its number: 1 steady state, 2 dynamic, 3 initialisation.
int RK_SimulationMode(void);
#ifdef __cplusplus
}

namespace zeb {

enum SimulationModeValue : int {
    kSteadyState = 1,
    kDynamic = 2,
    kInitialisation = 3,
};

// Sets the mode; false (and the mode unchanged) for a number that is not one of the three.
bool SetSimulationMode(int mode);
// Steady state until set.
int SimulationMode();

} // namespace zeb
#endif
