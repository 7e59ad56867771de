#pragma once
// The heat stream: carries a heat flow from its optional inlet to its optional outlet, fixed
// with nothing at the inlet and free with the inlet connected.
#include "ports/heat_port.h"

class TOLVANE_EXPORT RK_HEATSTREAM : public RK_GENERICSTREAM {
public:
    RK_HEATPORT IN_HS;
    RK_HEATPORT OUT_HS;
    RK_ENTHFLOW Q;

    TOLVANE_CONTAINER(RK_HEATSTREAM, RK_GENERICSTREAM, "Model HEATSTREAM\t2006.5");

private:
    void Members(tolvane::Members& m);
    void Assignments(tolvane::Assignments& a);
    void Equations(tolvane::Model& m);
};

extern template class RK_External<RK_HEATSTREAM>;
extern template class RK_Virtual<RK_HEATSTREAM>;
