/*
 * Links inlet, stream and outlet by two equations for each quantity. The specifications must agree
 * with them: a connected inlet determines W and SPEED, so leaving them fixed as well would
 * overdetermine the stream.
 */
#include "ports/work_stream.h"

using namespace tolvane;

void RK_WORKSTREAM::Members(tolvane::Members& m) {
    TOLVANE_PORT(IN_WS, "Input, (Optional)", kInlet, kWorkHeatPorts);
    TOLVANE_PORT(OUT_WS, "Output, (Optional)", kOutlet, kWorkHeatPorts);
    TOLVANE_ADD(W, "Power");
    TOLVANE_ADD(SPEED, "Driver speed");
}

void RK_WORKSTREAM::Assignments(tolvane::Assignments& a) {
    if (!Connected(IN_WS)) {
        a(W.SPEC(), RK_FIXED);
        a(SPEED.SPEC(), RK_FIXED);
    } else {
        a.number(3);
        a(W.SPEC(), RK_FREE);
        a(SPEED.SPEC(), RK_FREE);
    }
}

void RK_WORKSTREAM::Equations(Model& m) {
    m.eq(W, IN_WS.W);
    m.eq(OUT_WS.W, W);
    m.eq(SPEED, IN_WS.SPEED);
    m.eq(OUT_WS.SPEED, SPEED);
}

TOLVANE_DEFINE_ROOT(WORKSTREAM);
