// The option types' out-of-line members and their wrappers.
#include "types/parameters/option_types.h"

// The valid set: `Value` holds the elements split from the stored list (null: the empty set);
// `Default`, built from it, is what the host receives. Built in this order, destroyed in reverse,
// so `Value` outlives `Default`.
#define TOLVANE_DEFINE_VALID_SET(NAME, VALID)                                                      \
    RK_Value* NAME::RK_DefaultVALID() const {                                                      \
        static RK_StrSetValue Value(static_cast<const char*>(VALID));                              \
        static RK_Value Default(Value, 0u);                                                        \
        return &Default;                                                                           \
    }

#define RK_OPTION_TYPE(NAME, DEFAULT, VALID)                                                       \
    TOLVANE_DEFINE_PARAMETER_TYPE_MEMBERS(NAME, RK_STRINGPARAMETER)                                \
    TOLVANE_DEFINE_DEFAULT_ATTRIBUTE(NAME, VALUE, static_cast<const char*>(DEFAULT))               \
    TOLVANE_DEFINE_VALID_SET(NAME, VALID)                                                          \
    TOLVANE_INSTANTIATE_WRAPPERS(NAME)
#define RK_RUNTIME_OPTION_TYPE(NAME)                                                               \
    TOLVANE_DEFINE_PARAMETER_TYPE_MEMBERS(NAME, RK_STRINGPARAMETER)                                \
    TOLVANE_DEFINE_VALID_SET(NAME, nullptr)                                                        \
    TOLVANE_INSTANTIATE_WRAPPERS(NAME)
#include "types/parameters/option_types.def"
#undef RK_OPTION_TYPE
#undef RK_RUNTIME_OPTION_TYPE
