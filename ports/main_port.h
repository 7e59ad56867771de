#pragma once
// The material ports of the library's streams: flow, composition and state, in the host's base
// units. The mole-fraction port adds the molar volume and is the base of every material port.
#include "frame/container.h"
#include "types/variables/array_instances.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_MAINPORT : public RK_GENERICPORT {
public:
    RK_FLOW_MOL F;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ENTH_MOL H;

    TOLVANE_TYPE(RK_MAINPORT, RK_GENERICPORT, "Port MAINPORT\t2006.5", Members, Dims, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_MAINPORT)

class TOLVANE_EXPORT RK_MOLEFRACTIONPORT : public RK_MAINPORT {
public:
    RK_VOL_MOL V;

    TOLVANE_TYPE(RK_MOLEFRACTIONPORT, RK_MAINPORT, "Port MOLEFRACTIONPORT\t2006.5", Members);
};
TOLVANE_EXTERN_WRAPPERS(RK_MOLEFRACTIONPORT)
