// Every class of utility_procedures.def is held whole by the library: its destructor, its virtual
// table and its template instance.
#include "procedures/utility/utility_procedures.h"

#define TOLVANE_PROCEDURE_ROW(...) TOLVANE_PROCEDURE_INSTANCE(__VA_ARGS__);
#include "procedures/utility/utility_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
