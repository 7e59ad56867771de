#pragma once
// The on/off controller: a two-position controller with a dead band. It scales its process
// variable and set point to 0..100 % of the PV range, filters the scaled measurement, and drives
// its output to one end of the output range or the other when the filtered measurement leaves
// the band around the set point; inside the band the output holds. Manual mode, set-point
// tracking in manual, and steady-state set point and output come with it.
//
// Time: model time in hours (TIMESCALER seconds per model time unit), time constants in minutes.
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/script.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/option_types.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_ONOFFCONTROL : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_TIME_SCALED_LINKS)
public:
    RK_ACTIONTYPE ACTION;
    RK_YESNO PVCLIPPING;
    RK_YESNO SPCLIPPING;
    RK_YESNO OPCLIPPING;
    RK_YESNO PVTRACK;
    RK_TIMESCALERPARAMETER TIMESCALER;
    RK_CONTROL_SIGNAL PV;
    RK_CONTROL_SIGNAL OP;
    RK_CONTROL_SIGNAL SP;
    RK_FRACTION AUTOMAN;
    RK_CONTROL_SIGNAL SPO;
    RK_CONTROL_SIGNAL DBLOW;
    RK_CONTROL_SIGNAL DBHI;
    RK_CONTROL_SIGNAL OPMAN;
    RK_CONTROL_SIGNAL OPSS;
    RK_CONTROL_SIGNAL OPMIN;
    RK_CONTROL_SIGNAL OPMAX;
    RK_CONTROL_SIGNAL PVMIN;
    RK_CONTROL_SIGNAL PVMAX;
    RK_TIMEMIN PVFILTER;
    RK_REALPARAMETER SPFILTER;
    RK_PERCENTU OPS;
    RK_PERCENTU PVS;
    RK_PERCENTU PVSF;
    RK_PERCENTU SPS;
    RK_PERCENTU DBHIS;
    RK_PERCENTU DBLOWS;
    RK_REALPARAMETER TOL;
    RK_PERCENTU OPMANS;
    RK_NOTYPE SOLMODE;

    TOLVANE_SCRIPT(RK_ONOFFCONTROL);
    TOLVANE_TYPE(RK_ONOFFCONTROL, RK_GENERICMODEL, "Model ONOFFCONTROL\t2006.5", Members,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_ONOFFCONTROL)
