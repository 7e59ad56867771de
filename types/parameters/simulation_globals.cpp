// The link types of the simulation-wide globals.
#include "types/parameters/simulation_globals.h"

#define TOLVANE_INSTANTIATE_GLOBAL_LINK(TYPE) template class RK_Global<TYPE>;
TOLVANE_GLOBAL_LINK_TYPES(TOLVANE_INSTANTIATE_GLOBAL_LINK)
