#pragma once
// The logic gate: a logic output from logic inputs (signals meant to be 0 or 1) by the gate its
// option names: AND, OR, XOR, NOT, NAND, NOR and XNOR over the inputs, an on- or off-delay of the
// first input, or a latch that follows the first input while the second is 1 and holds
// otherwise. The NOT gate inverts the first input: one output cannot be the inverse of several.
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/script.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_LOGICGATE : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_TIME_SCALED_LINKS)
public:
    RK_LOGICGATYPE LOGICGA;
    RK_TIMESCALERPARAMETER TIMESCALER;
    RK_INTEGERPARAMETER NINPUTS;
    RK_ARRAY_I<RK_CONTROL_SIGNAL, RK_CONTROL_SIGNAL> INPUT_;
    RK_INTEGERSET RK_INPUT__SET1;
    RK_CONTROL_SIGNAL OUTPUT_;
    RK_TIMEMIN DURATION;
    RK_CONTROL_SIGNAL DEFAULT;
    RK_TIMEMIN INPUTFILTER;

    TOLVANE_SCRIPT(RK_LOGICGATE);
    TOLVANE_TYPE(RK_LOGICGATE, RK_GENERICMODEL, "Model LOGICGATE\t2006.5", Members, Dims, IndexSets,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_LOGICGATE)
