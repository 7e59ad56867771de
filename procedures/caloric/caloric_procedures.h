#pragma once
// The caloric procedures: one class per row of caloric_procedures.def.
#include "procedures/machinery/procedure_class.h"

#define TOLVANE_PROCEDURE_ROW(...) TOLVANE_EXPORTED_PROCEDURE(__VA_ARGS__);
#include "procedures/caloric/caloric_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
