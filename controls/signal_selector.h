#pragma once
// The signal selector: passes the input whose index lies within 0.4 of the selector SELSIG to its
// output, and 0 when no index does. One row per input sets its internal signal to the input while
// it is selected and to 0 otherwise; the output is their sum.
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/script.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"

class TOLVANE_EXPORT RK_SIGNALSELECTOR : public RK_GENERICMODEL {
public:
    RK_INTEGERPARAMETER NSIGNAL;
    RK_POSITIVE SELSIG;
    RK_ARRAY_I<RK_CONTROL_SIGNAL, RK_CONTROL_SIGNAL> INPUT_;
    RK_INTEGERSET RK_INPUT__SET1;
    RK_CONTROL_SIGNAL OUTPUT_;
    RK_ARRAY_I<RK_NOTYPE, RK_NOTYPE> SIG;
    RK_INTEGERSET RK_SIG_SET1;

    TOLVANE_SCRIPT(RK_SIGNALSELECTOR);
    TOLVANE_TYPE(RK_SIGNALSELECTOR, RK_GENERICMODEL, "Model SIGNALSELECTOR\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_SIGNALSELECTOR)
