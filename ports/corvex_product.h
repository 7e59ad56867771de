#pragma once
// Hands a library stream to the external steady-state simulator: from a library port in the
// host's base units to the SI interface port that the simulator reads. The flash type and the
// valid phases are the simulator's settings for the stream; the model only carries them.
#include "ports/main_port.h"
#include "ports/molefraction_port_si.h"

class TOLVANE_EXPORT RK_CORVEXPRODUCT : public RK_GENERICMODEL {
public:
    RK_EXPORTFLASHTYPE FLASHTYPE;
    RK_VALIDPHASETYPE VALIDPHASES;
    RK_MOLEFRACTIONPORT PROD;
    RK_MOLEFRACTIONPORT_SI EXPORT;

    TOLVANE_TYPE(RK_CORVEXPRODUCT, RK_GENERICMODEL, "Model CORVEXPRODUCT\t2006.5", Members,
                 Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_CORVEXPRODUCT)
