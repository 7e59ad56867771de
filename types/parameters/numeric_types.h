#pragma once
// The numeric parameter types: real and integer parameters that supply their own default value
// and, for the real ones, their own bounds; the physical quantity, units, tag and the integer
// type's bounds stay the host's.
#include "types/parameters/parameter_type.h"

// A real parameter type with its own value and bounds; the further arguments declare any other
// operation the type defines.
#define TOLVANE_REAL_PARAMETER_TYPE(NAME, ...)                                                     \
    class TOLVANE_EXPORT NAME : public RK_REALPARAMETER {                                          \
    public:                                                                                        \
        TOLVANE_PARAMETER_TYPE_MEMBERS(NAME)                                                       \
        __VA_ARGS__                                                                                \
        RK_Value* RK_DefaultVALUE() const override;                                                \
        RK_Value* RK_DefaultLOWER() const override;                                                \
        RK_Value* RK_DefaultUPPER() const override;                                                \
    };                                                                                             \
    TOLVANE_EXTERN_WRAPPERS(NAME)

// The tolerance of the smooth-equation flash formulation.
TOLVANE_REAL_PARAMETER_TYPE(RK_FLASHSMOOTHTOL)
// The number of seconds per model time unit; it describes itself.
TOLVANE_REAL_PARAMETER_TYPE(RK_TIMESCALERPARAMETER,
                            const char* RK_DefaultDESCRIPTION() const override;)
#undef TOLVANE_REAL_PARAMETER_TYPE

// An integer parameter whose default is the integer 0.
class TOLVANE_EXPORT RK_INTEGERPARAMETER0 : public RK_INTEGERPARAMETER {
public:
    TOLVANE_PARAMETER_TYPE_MEMBERS(RK_INTEGERPARAMETER0)
    RK_Value* RK_DefaultVALUE() const override;
};
TOLVANE_EXTERN_WRAPPERS(RK_INTEGERPARAMETER0)
