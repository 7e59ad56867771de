#pragma once
// The numeric parameter types: real and integer parameters that supply their own default value
// and, for the real ones, their own bounds; the physical quantity, units, tag and the integer
// type's bounds stay the host's.
#include "types/parameters/parameter_type.h"

// A real parameter type with its own value and bounds; the further arguments declare any other
// operation the type defines.
#define TOLVANE_REAL_PARAMETER_TYPE(NAME, DEFAULT, LOWEST, HIGHEST, ...)                           \
    class TOLVANE_EXPORT NAME : public RK_REALPARAMETER {                                          \
    public:                                                                                        \
        TOLVANE_TYPE_MEMBERS(NAME)                                                                 \
        __VA_ARGS__                                                                                \
        TOLVANE_DEFAULT_ATTRIBUTE(VALUE, DEFAULT)                                                  \
        TOLVANE_DEFAULT_ATTRIBUTE(LOWER, LOWEST)                                                   \
        TOLVANE_DEFAULT_ATTRIBUTE(UPPER, HIGHEST)                                                  \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(NAME)

// The tolerance of the smooth-equation flash formulation.
TOLVANE_REAL_PARAMETER_TYPE(RK_FLASHSMOOTHTOL, 1e-06, 0.0, 0.1)
// The number of seconds per model time unit; it describes itself.
TOLVANE_REAL_PARAMETER_TYPE(RK_TIMESCALERPARAMETER, 3600.0, 1e-09, 1e9,
                            const char* RK_DefaultDESCRIPTION() const override;)
#undef TOLVANE_REAL_PARAMETER_TYPE

// An integer parameter whose default is the integer 0.
class TOLVANE_EXPORT RK_INTEGERPARAMETER0 : public RK_INTEGERPARAMETER {
public:
    TOLVANE_TYPE_MEMBERS(RK_INTEGERPARAMETER0)
    TOLVANE_DEFAULT_ATTRIBUTE(VALUE, 0)
};
TOLVANE_EXTERN_WRAPPERS(RK_INTEGERPARAMETER0)
