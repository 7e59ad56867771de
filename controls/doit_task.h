#pragma once
// The task of the time-data block: a container with no members and no equations, and the body the
// block runs when the host drives it through a dynamic run.
#include "frame/container.h"

#include <vector>

class TOLVANE_EXPORT RK_DOIT : public RK_TaskTypeEx {
public:
    // The task's body: the output at time `seconds` on the piece of the table that starts at or
    // before `pieceStart`, from the sample times (ascending) and their data. "Step" holds a
    // point's value up to the next sample time, a ramp moves linearly to the next point; past
    // the last point its value holds, and before the first the first's.
    static double Output(const std::vector<double>& times, const std::vector<double>& data,
                         bool ramp, double seconds, double pieceStart);

    TOLVANE_TYPE(RK_DOIT, RK_TaskTypeEx, "DOIT\t2006.5");
};
TOLVANE_EXTERN_WRAPPERS(RK_DOIT)
