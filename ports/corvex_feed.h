#pragma once
// Takes a stream of the external steady-state simulator into the library: from its SI interface
// port, whose values the simulator supplies, to a library port in the host's base units.
#include "ports/main_port.h"
#include "ports/molefraction_port_si.h"

class TOLVANE_EXPORT RK_CORVEXFEED : public RK_GENERICMODEL {
public:
    RK_MOLEFRACTIONPORT_SI EXPORT;
    RK_MOLEFRACTIONPORT FEED;

    TOLVANE_TYPE(RK_CORVEXFEED, RK_GENERICMODEL, "Model CORVEXFEED\t2006.5", Members, Assignments,
                 Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_CORVEXFEED)
