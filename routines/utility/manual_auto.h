#pragma once
// A manual/automatic station between a controller and its final element: in manual the
// operator's output goes out, in automatic the controller's. The station picks the set point in
// force (local or remote) and reports the control error against it.
#include <optional>

namespace tolvane {

enum class StationMode { Manual = 1, Automatic = 2 };

struct StationInputs {
    StationMode mode = StationMode::Manual;
    bool remoteSetPoint = false;
    double automaticOutput = 0.0;
    double manualOutput = 0.0;
    double outputLower = 0.0;
    double outputUpper = 0.0;
    double localSetPoint = 0.0;
    double remoteSetPointValue = 0.0;
    double setPointLower = 0.0;
    double setPointUpper = 0.0;
    double processVariable = 0.0;
    // Bumpless transfer: on a change from manual to automatic the controller's output is biased
    // so that the output goes on from the operator's value instead of jumping.
    bool bumpless = false;
};

// What the station keeps between calls: the mode of the previous call (none at the start of a
// run) and the bias of a bumpless transfer.
struct StationMemory {
    int lastMode = 0;
    double bias = 0.0;
};

struct StationOutputs {
    double output = 0.0;
    double setPoint = 0.0;
    // Set point in force minus the process variable.
    double error = 0.0;
};

// Nothing (and the memory unchanged) for a non-finite value or a limit pair lower > upper.
std::optional<StationOutputs> Station(const StationInputs& in, StationMemory& memory);

} // namespace tolvane
