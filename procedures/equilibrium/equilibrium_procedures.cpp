// Every class of equilibrium_procedures.def is held whole by the library: its destructor, its
// virtual table and its template instance.
#include "procedures/equilibrium/equilibrium_procedures.h"

#define TOLVANE_PROCEDURE_ROW(...) TOLVANE_PROCEDURE_INSTANCE(__VA_ARGS__);
#include "procedures/equilibrium/equilibrium_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
