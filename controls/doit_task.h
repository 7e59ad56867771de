#pragma once
// The task of the time-data block: a container with no members and no equations, and the body the
// block runs when the host drives it through a dynamic run.
#include "frame/container.h"

#include <cstddef>
#include <vector>

class TOLVANE_EXPORT RK_DOIT : public RK_TaskTypeEx {
public:
    // What the task drives the output through over a run: the sample times in seconds
    // (ascending) with their data, and whether the output ramps between them.
    struct Table {
        std::vector<double> times, data;
        bool ramp = false;
    };
    // The task's body: the output at time `seconds` on piece `piece` of the table, the one that
    // starts at sample time `piece`. "Step" holds the point's value up to the next sample time, a
    // ramp moves linearly to the next point; on the last piece the last value holds, and before
    // its sample time a piece's first.
    static double Output(const Table& table, size_t piece, double seconds);

    TOLVANE_TYPE(RK_DOIT, RK_TaskTypeEx, "DOIT\t2006.5");
};
TOLVANE_EXTERN_WRAPPERS(RK_DOIT)
