#pragma once
// The composition, electrolyte and transport procedures: one class per row of
// transport_procedures.def.
#include "procedures/machinery/procedure_class.h"

#define TOLVANE_PROCEDURE_ROW(...) TOLVANE_EXPORTED_PROCEDURE(__VA_ARGS__);
#include "procedures/transport/transport_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
