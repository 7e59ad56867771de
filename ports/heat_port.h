#pragma once
// The heat port: a heat flow.
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/export.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_HEATPORT : public RK_GENERICPORT {
public:
    RK_ENTHFLOW Q;

    TOLVANE_CONTAINER(RK_HEATPORT, RK_GENERICPORT, "Port HEATPORT\t2006.5");

private:
    void Members(tolvane::Members& m);
};

extern template class RK_External<RK_HEATPORT>;
extern template class RK_Virtual<RK_HEATPORT>;
