#pragma once
// The local property-model procedures: one class per row of local_procedures.def.
#include "procedures/machinery/procedure_class.h"

#define TOLVANE_PROCEDURE_ROW(...) TOLVANE_EXPORTED_PROCEDURE(__VA_ARGS__);
#include "procedures/local/local_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
