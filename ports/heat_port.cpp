/*
 * Registers the heat port's one variable, its heat flow, with its description.
 */
#include "ports/heat_port.h"

void RK_HEATPORT::Members(tolvane::Members& m) {
    TOLVANE_ADD(Q, "Heat flow rate");
}

TOLVANE_DEFINE(RK_HEATPORT);
