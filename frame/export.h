#pragma once
// What the library exports: its entry points, its root-type exports and its classes. Everything
// else is hidden (the library is compiled with hidden visibility).
#define TOLVANE_EXPORT __attribute__((visibility("default")))
#define TOLVANE_C_EXPORT extern "C" TOLVANE_EXPORT
