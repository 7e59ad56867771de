#pragma once
// The work port: shaft power and driver speed.
#include "frame/container.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_WORKPORT : public RK_GENERICPORT {
public:
    RK_POWER W;
    RK_VEL_ANGULAR SPEED;

    TOLVANE_TYPE(RK_WORKPORT, RK_GENERICPORT, "Port WORKPORT\t2006.5", Members);
};
TOLVANE_EXTERN_WRAPPERS(RK_WORKPORT)
