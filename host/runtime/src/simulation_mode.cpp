/*
 * Holds one shared simulation mode, steady state at first. Setting an unknown mode returns false
 * and leaves the current one.
 */
#include "zebexp/simulation_mode.h"

#include <atomic>

namespace {

std::atomic<int> g_mode{zeb::kSteadyState};

} // namespace

namespace zeb {

bool SetSimulationMode(int mode) {
    if (mode != kSteadyState && mode != kDynamic && mode != kInitialisation) return false;
    g_mode.store(mode);
    return true;
}

int SimulationMode() {
    return g_mode.load();
}

} // namespace zeb

extern "C" int RK_SimulationMode(void) {
    return zeb::SimulationMode();
}
