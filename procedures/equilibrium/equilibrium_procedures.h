#pragma once
// The phase-equilibrium and density procedures: one class per row of equilibrium_procedures.def.
#include "procedures/machinery/procedure_class.h"

#define TOLVANE_PROCEDURE_ROW(...) TOLVANE_EXPORTED_PROCEDURE(__VA_ARGS__);
#include "procedures/equilibrium/equilibrium_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
