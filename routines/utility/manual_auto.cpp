/*
 * Checks the inputs, settles the transfer bias, forms the output and set point, and writes the
 * caller's memory last, so that the next call can tell a change of mode.
 */
#include "manual_auto.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

std::optional<StationOutputs> Station(const StationInputs& in, StationMemory& memory) {
    for (double v :
         {in.automaticOutput, in.manualOutput, in.outputLower, in.outputUpper, in.localSetPoint,
          in.remoteSetPointValue, in.setPointLower, in.setPointUpper, in.processVariable})
        if (!std::isfinite(v)) return std::nullopt;
    if (in.outputLower > in.outputUpper || in.setPointLower > in.setPointUpper) return std::nullopt;

    const double manual = std::clamp(in.manualOutput, in.outputLower, in.outputUpper);
    double bias = memory.bias;
    // Manual clears the bias, a bumpless change to automatic sets it, and later automatic calls
    // reuse it from memory. With manual 40 and automatic 55 the bias is -15: the output starts at
    // 40, and a later 57 gives 42, within the limits.
    if (in.mode == StationMode::Manual)
        bias = 0.0;
    else if (memory.lastMode == static_cast<int>(StationMode::Manual) && in.bumpless)
        bias = manual - in.automaticOutput;

    StationOutputs out;
    out.output = in.mode == StationMode::Manual
                     ? manual
                     : std::clamp(in.automaticOutput + bias, in.outputLower, in.outputUpper);
    out.setPoint = std::clamp(in.remoteSetPoint ? in.remoteSetPointValue : in.localSetPoint,
                              in.setPointLower, in.setPointUpper);
    out.error = out.setPoint - in.processVariable;
    memory.lastMode = static_cast<int>(in.mode);
    memory.bias = bias;
    return out;
}

} // namespace tolvane
