#pragma once
// Ports as their holders see them: the directions and host port types they are registered with,
// and whether something is connected to them.
#include "brenik/generic.h"

namespace tolvane {

// Directions of the two ports of a stream or stream-interface model; every other member is
// registered with direction 0.
inline constexpr RK_Direction kInlet = 4;
inline constexpr RK_Direction kOutlet = 8;

// What a stream's ports carry, handed to the host right after registration.
enum HostPortKind : int {
    kMaterialPorts = 0, // material stream, stream-interface models
    kPolymerPorts = 1,  // polymer stream
    kWorkHeatPorts = 2, // work and heat streams
};

// Whether the port is connected, from its connection flag.
inline bool Connected(RK_GENERICPORT& port) {
    return port.ConnectionFlag().v();
}

} // namespace tolvane
