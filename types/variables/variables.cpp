// The 188 variable types of variable_types.def: their out-of-line members (constructor,
// assignment, operator*, the destructor, which anchors the virtual table here, and the functions
// their rows fill) and their wrapper instances
// (RK_External<T>, RK_Virtual<T>), all exported from the library.
#include "types/variables/variables.h"

// A filled real cell: the function's own cached value, built from the real with flags 0.
#define TOLVANE_DEF_REAL_I(NAME, FN, ...)                                                          \
    __VA_OPT__(RK_Value* NAME::FN() const {                                                        \
        static RK_Value Default(static_cast<double>(__VA_ARGS__), 0u);                             \
        return &Default;                                                                           \
    })
#define TOLVANE_DEF_REAL(NAME, FN, CELL) TOLVANE_DEF_REAL_I(NAME, FN, TOLVANE_CELL_STRIP CELL)

// A filled string cell: the function's own cached value, built from the string with flags 0.
#define TOLVANE_DEF_TEXT_I(NAME, FN, ...)                                                          \
    __VA_OPT__(RK_Value* NAME::FN() const {                                                        \
        static RK_Value Default(static_cast<const char*>(__VA_ARGS__), 0u);                        \
        return &Default;                                                                           \
    })
#define TOLVANE_DEF_TEXT(NAME, FN, CELL) TOLVANE_DEF_TEXT_I(NAME, FN, TOLVANE_CELL_STRIP CELL)

// A filled unit-table cell: the integer, nothing cached.
#define TOLVANE_DEF_INT_I(NAME, FN, ...) __VA_OPT__(int NAME::FN() const { return __VA_ARGS__; })
#define TOLVANE_DEF_INT(NAME, FN, CELL) TOLVANE_DEF_INT_I(NAME, FN, TOLVANE_CELL_STRIP CELL)

#define RK_VARTYPE(NAME, BASE, VALUE, LOWER, UPPER, SCALE, QUANTITY, UNIT, ROW, COL)               \
    TOLVANE_DEFINE_TYPE_MEMBERS(NAME, BASE)                                                        \
    TOLVANE_DEF_INT(NAME, RK_PQCol, COL)                                                           \
    TOLVANE_DEF_INT(NAME, RK_PQRow, ROW)                                                           \
    TOLVANE_DEF_REAL(NAME, RK_DefaultVALUE, VALUE)                                                 \
    TOLVANE_DEF_REAL(NAME, RK_DefaultLOWER, LOWER)                                                 \
    TOLVANE_DEF_TEXT(NAME, RK_DefaultPHYSICALQUANTITY, QUANTITY)                                   \
    TOLVANE_DEF_TEXT(NAME, RK_DefaultBASEUOMNAME, UNIT)                                            \
    TOLVANE_DEF_REAL(NAME, RK_DefaultSCALE, SCALE)                                                 \
    TOLVANE_DEF_REAL(NAME, RK_DefaultUPPER, UPPER)                                                 \
    template class RK_External<NAME>;                                                              \
    template class RK_Virtual<NAME>;
#include "types/variables/variable_types.def"
#undef RK_VARTYPE
