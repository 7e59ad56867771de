#include "ports/work_port.h"

void RK_WORKPORT::Members(tolvane::Members& m) {
    m.add(W, "W", "Power");
    m.add(SPEED, "SPEED", "Driver speed");
}

TOLVANE_CONTAINER_DEFINE(RK_WORKPORT);
TOLVANE_CONTAINER_WRAPPERS(RK_WORKPORT);
