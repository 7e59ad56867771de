/*
 * Passes one heat flow through the stream by two equalities, with the stream's own Q standing
 * between inlet and outlet.
 */
#include "ports/heat_stream.h"

using namespace tolvane;

void RK_HEATSTREAM::Members(tolvane::Members& m) {
    TOLVANE_PORT(IN_HS, "Input, (Optional)", kInlet, kWorkHeatPorts);
    TOLVANE_PORT(OUT_HS, "Output, (Optional)", kOutlet, kWorkHeatPorts);
    TOLVANE_ADD(Q, "Heat flow rate");
}

void RK_HEATSTREAM::Assignments(tolvane::Assignments& a) {
    if (!Connected(IN_HS)) {
        // With no inlet connected, nothing upstream sets the flow, so fixing Q determines both
        // port values through the two equations.
        a(Q.SPEC(), RK_FIXED);
    } else {
        a.number(2);
        a(Q.SPEC(), RK_FREE);
    }
}

void RK_HEATSTREAM::Equations(Model& m) {
    m.eq(Q, IN_HS.Q);
    m.eq(OUT_HS.Q, Q);
}

TOLVANE_DEFINE_ROOT(HEATSTREAM);
