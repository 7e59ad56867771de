#pragma once
// The task of the time-data block. The host runs tasks; the library supplies the container only,
// with no members and no equations.
#include "frame/container.h"

class TOLVANE_EXPORT RK_DOIT : public RK_TaskTypeEx {
public:
    TOLVANE_TYPE(RK_DOIT, RK_TaskTypeEx, "DOIT\t2006.5");
};
TOLVANE_EXTERN_WRAPPERS(RK_DOIT)
