#pragma once
// The 188 real-variable types, declared from the table variable_types.def.
//
// Every type T with base B:
//   - T(bool init = true) builds B with false; once the object is a T, init runs the host's
//     InitializeSystemAttributes(), which reads the most-derived default-attribute functions
//     through the virtual table. A chain therefore initialises exactly once, outermost.
//   - the destructor is T's own; operator= assigns through B's; operator* returns the object.
//     These are defined in the library, not inline, so that other model libraries find them.
//   - only the default-attribute functions its row fills are defined. Each one has its own
//     function-local static RK_Value `Default`, built on the first call from the table's real
//     (RK_Value(double, 0)) or string (RK_Value(const char*, 0)) and destroyed when the library
//     is unloaded; a failed first build is retried on the next call (C++ static-local rules).
//   - RK_PQRow and RK_PQCol, where filled, return the table's integers and cache nothing.
//   - T adds no data member: an object has exactly the layout of RK_REALVARIABLE.
//   - `RK_BaseType` names B (a type alias, no member; tests check the chains with it).
#include "frame/export.h"
#include "types/variables/type_members.h"
#include "types/variables/wrappers.h"
#include "zebexp/values.h"
#include "zebexp/variables.h"

// Cells are `(x)` when filled and `()` when blank (variable_types.def).
#define TOLVANE_CELL_STRIP(...) __VA_ARGS__
#define TOLVANE_CELL_FILLED_I(...) (0 __VA_OPT__(+1))
#define TOLVANE_CELL_FILLED(CELL) TOLVANE_CELL_FILLED_I(TOLVANE_CELL_STRIP CELL)
// Declares `DECL` only when CELL is filled.
#define TOLVANE_CELL_DECL_I(DECL, ...) __VA_OPT__(DECL;)
#define TOLVANE_CELL_DECL(DECL, CELL) TOLVANE_CELL_DECL_I(DECL, TOLVANE_CELL_STRIP CELL)

#define RK_VARTYPE(NAME, BASE, VALUE, LOWER, UPPER, SCALE, QUANTITY, UNIT, ROW, COL)               \
    class TOLVANE_EXPORT NAME : public BASE {                                                      \
        static_assert(TOLVANE_CELL_FILLED(QUANTITY) == TOLVANE_CELL_FILLED(ROW) &&                 \
                          TOLVANE_CELL_FILLED(ROW) == TOLVANE_CELL_FILLED(COL),                    \
                      #NAME ": the quantity, PQRow and PQCol are defined together or not at all"); \
                                                                                                   \
    public:                                                                                        \
        using RK_BaseType = BASE;                                                                  \
        TOLVANE_TYPE_MEMBERS(NAME)                                                                 \
        NAME(const NAME& other) = default;                                                         \
                                                                                                   \
        TOLVANE_CELL_DECL(int RK_PQCol() const override, COL)                                      \
        TOLVANE_CELL_DECL(int RK_PQRow() const override, ROW)                                      \
        TOLVANE_CELL_DECL(RK_Value* RK_DefaultVALUE() const override, VALUE)                       \
        TOLVANE_CELL_DECL(RK_Value* RK_DefaultLOWER() const override, LOWER)                       \
        TOLVANE_CELL_DECL(RK_Value* RK_DefaultPHYSICALQUANTITY() const override, QUANTITY)         \
        TOLVANE_CELL_DECL(RK_Value* RK_DefaultBASEUOMNAME() const override, UNIT)                  \
        TOLVANE_CELL_DECL(RK_Value* RK_DefaultSCALE() const override, SCALE)                       \
        TOLVANE_CELL_DECL(RK_Value* RK_DefaultUPPER() const override, UPPER)                       \
    };                                                                                             \
    extern template class RK_External<NAME>;                                                       \
    extern template class RK_Virtual<NAME>;
#include "types/variables/variable_types.def"
#undef RK_VARTYPE
