#include "ports/heat_port.h"

void RK_HEATPORT::Members(tolvane::Members& m) {
    m.add(Q, "Q", "Heat flow rate");
}

TOLVANE_CONTAINER_DEFINE(RK_HEATPORT);
TOLVANE_CONTAINER_WRAPPERS(RK_HEATPORT);
