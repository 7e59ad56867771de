/*
 * Turns the rows of globals.def into compile-time descriptors and declares the link templates
 * those globals use. The descriptors hold no run-time state: each is a struct with a type alias
 * and static constants, so code picks a global by naming its struct as a type. The list macro at
 * the end stays defined on purpose, because simulation_globals.cpp applies it again to instantiate
 * the same links that are declared here.
 */
#pragma once
// The simulation-wide globals of globals.def, one descriptor each in tolvane::global, named as
// the global: its `Type`, `kName`, `kDescription` and `kDefault` (its library default). Holders
// declare their links from these descriptors (holder_links.h).
#include "types/parameters/global_link.h"
#include "types/parameters/numeric_types.h"
#include "types/parameters/option_types.h"
#include "types/variables/variables.h"

namespace tolvane::global {
// The trailing arguments go inside the braces of `kDefault`, so a default may contain commas or be
// empty. `#NAME` takes the row's spelling unexpanded, which keeps `kName` identical to the
// struct's name.
#define RK_GLOBAL(NAME, TYPE, DESCRIPTION, ...)                                                    \
    struct NAME {                                                                                  \
        using Type = TYPE;                                                                         \
        static constexpr const char* kName = #NAME;                                                \
        static constexpr const char* kDescription = DESCRIPTION;                                   \
        static constexpr LibraryDefault<TYPE> kDefault{__VA_ARGS__};                               \
    };
#include "types/parameters/globals.def"
#undef RK_GLOBAL
} // namespace tolvane::global

// The link types the globals need, instantiated once in the library.
#define TOLVANE_GLOBAL_LINK_TYPES(X)                                                               \
    X(RK_DISTTYPES)                                                                                \
    X(RK_FLASHMODE)                                                                                \
    X(RK_FLASHSMOOTHTOL)                                                                           \
    X(RK_INTEGERPARAMETER)                                                                         \
    X(RK_LOGICALPARAMETER)                                                                         \
    X(RK_NOTYPE)                                                                                   \
    X(RK_ONOFF)                                                                                    \
    X(RK_PROPERTYMODE)                                                                             \
    X(RK_REALPARAMETER)                                                                            \
    X(RK_STRINGPARAMETER)                                                                          \
    X(RK_STRINGSET)                                                                                \
    X(RK_TIMESCALERPARAMETER)                                                                      \
    X(RK_YESNO)
// The `extern` form stops each including source from implicitly instantiating the link class; the
// definition comes from simulation_globals.cpp.
#define TOLVANE_EXTERN_GLOBAL_LINK(TYPE) extern template class RK_Global<TYPE>;
// Declarations and definitions share this one list, so adding a type there updates both sides
// together.
TOLVANE_GLOBAL_LINK_TYPES(TOLVANE_EXTERN_GLOBAL_LINK)
#undef TOLVANE_EXTERN_GLOBAL_LINK
