#pragma once
// The material ports of the library's streams: flow, composition and state, in the host's base
// units. The mole-fraction port adds the molar volume and is the base of every material port.
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/export.h"
#include "types/variables/array_instances.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_MAINPORT : public RK_GENERICPORT {
public:
    RK_FLOW_MOL F;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ENTH_MOL H;

    TOLVANE_CONTAINER(RK_MAINPORT, RK_GENERICPORT, "Port MAINPORT\t2006.5");

private:
    void Members(tolvane::Members& m);
    void Dims();
    void Assignments(tolvane::Assignments& a);
};

class TOLVANE_EXPORT RK_MOLEFRACTIONPORT : public RK_MAINPORT {
public:
    RK_VOL_MOL V;

    TOLVANE_CONTAINER(RK_MOLEFRACTIONPORT, RK_MAINPORT, "Port MOLEFRACTIONPORT\t2006.5");

private:
    void Members(tolvane::Members& m);
};

extern template class RK_External<RK_MAINPORT>;
extern template class RK_Virtual<RK_MAINPORT>;
extern template class RK_External<RK_MOLEFRACTIONPORT>;
extern template class RK_Virtual<RK_MOLEFRACTIONPORT>;
