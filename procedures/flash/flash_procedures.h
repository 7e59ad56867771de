#pragma once
// The flash procedures: one class per row of flash_procedures.def.
#include "procedures/machinery/procedure_class.h"

#define TOLVANE_PROCEDURE_ROW(...) TOLVANE_EXPORTED_PROCEDURE(__VA_ARGS__);
#include "procedures/flash/flash_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
