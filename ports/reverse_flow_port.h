#pragma once
// The reverse-flow ports: each adds to its material port the state of the flow that runs against
// the port's direction (its vapour fraction, temperature, enthalpy and composition) and lets the
// molar flow turn negative.
#include "ports/material_port.h"

#define TOLVANE_REVERSE_FLOW_PORT(T, B, ID)                                                        \
    class TOLVANE_EXPORT T : public B {                                                            \
    public:                                                                                        \
        RK_FRACTION AVREV;                                                                         \
        RK_TEMPERATURE TREV;                                                                       \
        RK_ENTH_MOL HREV;                                                                          \
        RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> ZREV;                                         \
                                                                                                   \
        TOLVANE_TYPE(T, B, ID, Members, Dims, Assignments);                                        \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(T)

TOLVANE_REVERSE_FLOW_PORT(RK_MATERIALPORTREV, RK_MATERIALPORT, "Port MATERIALPORTREV\t2006.5");
TOLVANE_REVERSE_FLOW_PORT(RK_MATERIALPORTRREV, RK_MATERIALPORTR, "Port MATERIALPORTRREV\t2006.5");
TOLVANE_REVERSE_FLOW_PORT(RK_MATERIALPORTRPREV, RK_MATERIALPORTRP,
                          "Port MATERIALPORTRPREV\t2006.5");

#undef TOLVANE_REVERSE_FLOW_PORT
