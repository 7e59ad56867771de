#pragma once
// The work stream: carries shaft power and driver speed from its optional inlet to its optional
// outlet. With nothing at the inlet its variables are fixed inputs; with the inlet connected they
// are free and follow the upstream block.
#include "ports/work_port.h"

class TOLVANE_EXPORT RK_WORKSTREAM : public RK_GENERICSTREAM {
public:
    RK_WORKPORT IN_WS;
    RK_WORKPORT OUT_WS;
    RK_POWER W;
    RK_VEL_ANGULAR SPEED;

    TOLVANE_TYPE(RK_WORKSTREAM, RK_GENERICSTREAM, "Model WORKSTREAM\t2006.5", Members, Assignments,
                 Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_WORKSTREAM)
