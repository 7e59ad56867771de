#pragma once
// What the library exports: its entry points, its root-type exports and its classes. Everything
// else is hidden (the library is compiled with hidden visibility).
#define TOLVANE_EXPORT __attribute__((visibility("default")))
#define TOLVANE_C_EXPORT extern "C" TOLVANE_EXPORT
// Members between TOLVANE_HIDDEN_BEGIN and TOLVANE_HIDDEN_END marked TOLVANE_HIDDEN stay hidden
// although their class is exported: the library's internals. The attribute is void, and its
// warning silenced, for a type with internal linkage. Inline members need it where the class is
// a template instance, which an explicit instantiation would export whole.
#define TOLVANE_HIDDEN_BEGIN                                                                       \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wattributes\"")
#define TOLVANE_HIDDEN __attribute__((visibility("hidden")))
#define TOLVANE_HIDDEN_END _Pragma("GCC diagnostic pop")
