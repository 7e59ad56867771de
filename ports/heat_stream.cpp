#include "ports/heat_stream.h"

#include "frame/root_type.h"

void RK_HEATSTREAM::Members(tolvane::Members& m) {
    m.add(IN_HS, "IN_HS", "Input, (Optional)", 4)->HostPortType(2);
    m.add(OUT_HS, "OUT_HS", "Output, (Optional)", 8)->HostPortType(2);
    m.add(Q, "Q", "Heat flow rate");
}

void RK_HEATSTREAM::Assignments(tolvane::Assignments& a) {
    if (lnot(IN_HS.ConnectionFlag().v())) {
        a(Q.SPEC(), RK_FIXED);
    } else {
        a.number(2);
        a(Q.SPEC(), RK_FREE);
    }
}

void RK_HEATSTREAM::Equations(tolvane::Model& m) {
    m.eq(Q, IN_HS.Q);
    m.eq(OUT_HS.Q, Q);
}

TOLVANE_CONTAINER_DEFINE(RK_HEATSTREAM);
TOLVANE_CONTAINER_WRAPPERS(RK_HEATSTREAM);
TOLVANE_ROOT_TYPE(HEATSTREAM);
