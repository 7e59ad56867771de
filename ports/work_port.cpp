/*
 * Registers the two quantities the port carries with their descriptions.
 */
#include "ports/work_port.h"

void RK_WORKPORT::Members(tolvane::Members& m) {
    TOLVANE_ADD(W, "Power");
    TOLVANE_ADD(SPEED, "Driver speed");
}

TOLVANE_DEFINE(RK_WORKPORT);
