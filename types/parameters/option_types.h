#pragma once
// The option types of option_types.def, each a class derived from the host's string parameter
// that defines only its destructor and its default-attribute operations: RK_DefaultVALUE (the
// default value) and RK_DefaultVALID (the valid set, split from the stored list on the first
// call only). The value, the valid set, validation and everything else are the host's.
#include "types/parameters/parameter_type.h"

// The valid set: `Value` holds the elements split from the stored list (null: the empty set);
// `Default`, built from it, is what the host receives. Built in this order, destroyed in reverse,
// so `Value` outlives `Default`. Both statics are exported with the class.
#define TOLVANE_VALID_SET(VALID)                                                                   \
    TOLVANE_EXPORT RK_Value* RK_DefaultVALID() const override {                                    \
        static RK_StrSetValue Value(static_cast<const char*>(VALID));                              \
        static RK_Value Default(Value, 0u);                                                        \
        return &Default;                                                                           \
    }

#define RK_OPTION_TYPE(NAME, DEFAULT, VALID)                                                       \
    class TOLVANE_EXPORT NAME : public RK_STRINGPARAMETER {                                        \
    public:                                                                                        \
        TOLVANE_TYPE_MEMBERS(NAME)                                                                 \
        TOLVANE_DEFAULT_ATTRIBUTE(VALUE, static_cast<const char*>(DEFAULT))                        \
        TOLVANE_VALID_SET(VALID)                                                                   \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(NAME)
#define RK_RUNTIME_OPTION_TYPE(NAME)                                                               \
    class TOLVANE_EXPORT NAME : public RK_STRINGPARAMETER {                                        \
    public:                                                                                        \
        TOLVANE_TYPE_MEMBERS(NAME)                                                                 \
        TOLVANE_VALID_SET(nullptr)                                                                 \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(NAME)
#include "types/parameters/option_types.def"
#undef RK_OPTION_TYPE
#undef RK_RUNTIME_OPTION_TYPE
#undef TOLVANE_VALID_SET
