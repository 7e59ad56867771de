#pragma once
// The logic comparator: its output is 1 while the comparison its option names holds between its
// two inputs, and 0 otherwise. A comparison with an input that is not a number fails (only "NEQ"
// holds), so the output is then 0 (1 for "NEQ").
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/script.h"
#include "types/parameters/option_types.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_LOGICCOMPARE : public RK_GENERICMODEL {
public:
    RK_LOGICCOMPTYPE LOGICCOMP;
    RK_CONTROL_SIGNAL INPUT1;
    RK_CONTROL_SIGNAL INPUT2;
    RK_CONTROL_SIGNAL OUTPUT_;

    TOLVANE_SCRIPT(RK_LOGICCOMPARE);
    TOLVANE_TYPE(RK_LOGICCOMPARE, RK_GENERICMODEL, "Model LOGICCOMPARE\t2006.5", Members,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_LOGICCOMPARE)
