#pragma once
// The roots of the reaction configuration family: the empty attribute base every configuration
// structure and parameter union derives from, and the class-definition base that adds the rate
// law of the reaction or class a union describes.
#include "frame/container.h"
#include "kinetics/structures/global_structure_ref.h"
#include "types/parameters/option_types.h"

class TOLVANE_EXPORT RK_UVORXNATTRDEF : public RK_GENERICSTRUCTURE {
public:
    TOLVANE_TYPE(RK_UVORXNATTRDEF, RK_GENERICSTRUCTURE, "Structure UVORXNATTRDEF\t2006.5");
};
TOLVANE_EXTERN_WRAPPERS(RK_UVORXNATTRDEF)
TOLVANE_EXTERN_STRUCTURE_REF(RK_UVORXNATTRDEF)

class TOLVANE_EXPORT RK_RXNCLSDEFSTRUCT : public RK_UVORXNATTRDEF {
public:
    RK_RXNCLASSDEF RXNCLASS;

    TOLVANE_TYPE(RK_RXNCLSDEFSTRUCT, RK_UVORXNATTRDEF, "Structure RXNCLSDEFSTRUCT\t2006.5",
                 Members);
};
TOLVANE_EXTERN_WRAPPERS(RK_RXNCLSDEFSTRUCT)
TOLVANE_EXTERN_STRUCTURE_REF(RK_RXNCLSDEFSTRUCT)
