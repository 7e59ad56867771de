#pragma once
// The heat port: a heat flow.
#include "frame/container.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_HEATPORT : public RK_GENERICPORT {
public:
    RK_ENTHFLOW Q;

    TOLVANE_TYPE(RK_HEATPORT, RK_GENERICPORT, "Port HEATPORT\t2006.5", Members);
};
TOLVANE_EXTERN_WRAPPERS(RK_HEATPORT)
