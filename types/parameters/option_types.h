#pragma once
// The option types of option_types.def, each a class derived from the host's string parameter
// that defines only its destructor and its default-attribute operations: RK_DefaultVALUE (the
// default value) and RK_DefaultVALID (the valid set, split from the stored list on the first
// call only). The value, the valid set, validation and everything else are the host's.
#include "types/parameters/parameter_type.h"

#define RK_OPTION_TYPE(NAME, DEFAULT, VALID)                                                       \
    class TOLVANE_EXPORT NAME : public RK_STRINGPARAMETER {                                        \
    public:                                                                                        \
        TOLVANE_PARAMETER_TYPE_MEMBERS(NAME)                                                       \
        RK_Value* RK_DefaultVALUE() const override;                                                \
        RK_Value* RK_DefaultVALID() const override;                                                \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(NAME)
#define RK_RUNTIME_OPTION_TYPE(NAME)                                                               \
    class TOLVANE_EXPORT NAME : public RK_STRINGPARAMETER {                                        \
    public:                                                                                        \
        TOLVANE_PARAMETER_TYPE_MEMBERS(NAME)                                                       \
        RK_Value* RK_DefaultVALID() const override;                                                \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(NAME)
#include "types/parameters/option_types.def"
#undef RK_OPTION_TYPE
#undef RK_RUNTIME_OPTION_TYPE
