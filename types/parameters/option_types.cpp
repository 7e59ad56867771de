// The option types' out-of-line members (their default-attribute operations are emitted here with
// the virtual tables) and their wrappers.
#include "types/parameters/option_types.h"

#define RK_OPTION_TYPE(NAME, DEFAULT, VALID)                                                       \
    TOLVANE_DEFINE_TYPE_MEMBERS(NAME, RK_STRINGPARAMETER)                                          \
    TOLVANE_INSTANTIATE_WRAPPERS(NAME)
#define RK_RUNTIME_OPTION_TYPE(NAME)                                                               \
    TOLVANE_DEFINE_TYPE_MEMBERS(NAME, RK_STRINGPARAMETER)                                          \
    TOLVANE_INSTANTIATE_WRAPPERS(NAME)
#include "types/parameters/option_types.def"
#undef RK_OPTION_TYPE
#undef RK_RUNTIME_OPTION_TYPE
