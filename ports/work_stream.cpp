#include "ports/work_stream.h"

#include "frame/root_type.h"

void RK_WORKSTREAM::Members(tolvane::Members& m) {
    m.add(IN_WS, "IN_WS", "Input, (Optional)", 4)->HostPortType(2);
    m.add(OUT_WS, "OUT_WS", "Output, (Optional)", 8)->HostPortType(2);
    m.add(W, "W", "Power");
    m.add(SPEED, "SPEED", "Driver speed");
}

void RK_WORKSTREAM::Assignments(tolvane::Assignments& a) {
    if (lnot(IN_WS.ConnectionFlag().v())) {
        a(W.SPEC(), RK_FIXED);
        a(SPEED.SPEC(), RK_FIXED);
    } else {
        a.number(3);
        a(W.SPEC(), RK_FREE);
        a(SPEED.SPEC(), RK_FREE);
    }
}

void RK_WORKSTREAM::Equations(tolvane::Model& m) {
    m.eq(W, IN_WS.W);
    m.eq(OUT_WS.W, W);
    m.eq(SPEED, IN_WS.SPEED);
    m.eq(OUT_WS.SPEED, SPEED);
}

TOLVANE_CONTAINER_DEFINE(RK_WORKSTREAM);
TOLVANE_CONTAINER_WRAPPERS(RK_WORKSTREAM);
TOLVANE_ROOT_TYPE(WORKSTREAM);
