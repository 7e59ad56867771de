#pragma once
// The work port: shaft power and driver speed.
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/export.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_WORKPORT : public RK_GENERICPORT {
public:
    RK_POWER W;
    RK_VEL_ANGULAR SPEED;

    TOLVANE_CONTAINER(RK_WORKPORT, RK_GENERICPORT, "Port WORKPORT\t2006.5");

private:
    void Members(tolvane::Members& m);
};

extern template class RK_External<RK_WORKPORT>;
extern template class RK_Virtual<RK_WORKPORT>;
