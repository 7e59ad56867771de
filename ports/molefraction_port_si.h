#pragma once
// The interface port in the external simulator's SI units: its variables carry no unit of their
// own, and it is marked for export as a mole-fraction port.
#include "frame/container.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_MOLEFRACTIONPORT_SI : public RK_GENERICPORT {
public:
    RK_EXPORTPARAM EXPORTAS;
    RK_NOTYPE F;
    RK_NOTYPE T;
    RK_NOTYPE P;
    RK_NOTYPE H;
    RK_NOTYPE V;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> Z;

    TOLVANE_TYPE(RK_MOLEFRACTIONPORT_SI, RK_GENERICPORT, "Port MOLEFRACTIONPORT_SI\t2006.5",
                 Members, Dims, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_MOLEFRACTIONPORT_SI)
