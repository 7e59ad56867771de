#pragma once
// The heat stream: carries a heat flow from its optional inlet to its optional outlet, fixed
// with nothing at the inlet and free with the inlet connected.
#include "ports/heat_port.h"

class TOLVANE_EXPORT RK_HEATSTREAM : public RK_GENERICSTREAM {
public:
    RK_HEATPORT IN_HS;
    RK_HEATPORT OUT_HS;
    RK_ENTHFLOW Q;

    TOLVANE_TYPE(RK_HEATSTREAM, RK_GENERICSTREAM, "Model HEATSTREAM\t2006.5", Members, Assignments,
                 Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_HEATSTREAM)
