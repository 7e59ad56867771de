#pragma once
// The utility procedures: one class per row of utility_procedures.def.
#include "procedures/machinery/procedure_class.h"

#define TOLVANE_PROCEDURE_ROW(...) TOLVANE_EXPORTED_PROCEDURE(__VA_ARGS__);
#include "procedures/utility/utility_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
