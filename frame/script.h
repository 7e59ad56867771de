#pragma once
// Scripts a type hands the host. A type with a script keeps its line table (name, lines each
// ending in a newline, null) and answers the host's request through StaticScript<T>: the two
// script objects of the type (the script and the list's end marker) are built on the first
// request and live until the process ends.
#include "zebexp/script.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tolvane {

// The characters of a script's lines, newlines included, its name not counted.
inline int ScriptLength(const char* const* lines) {
    int n = 0;
    for (const char* const* line = lines + 1; *line; ++line)
        n += static_cast<int>(std::strlen(*line));
    return n;
}

// T::kScriptLines is the type's line table.
template <class T> const unsigned short* StaticScript(const unsigned short* name, int n) {
    alignas(RK_Script) static unsigned char storage[2 * sizeof(RK_Script)];
    static bool built = false;
    auto* scripts = reinterpret_cast<RK_Script*>(storage);
    if (!built) {
        built = true;
        const char** lines = const_cast<const char**>(T::kScriptLines);
        try {
            new (&scripts[0]) RK_Script(lines, 0, ScriptLength(lines));
            try {
                new (&scripts[1]) RK_Script(lines, -1, 0);
            } catch (...) {
                scripts[0].~RK_Script();
                throw;
            }
        } catch (...) {
            built = false;
            throw;
        }
        std::atexit([] {
            auto* s = reinterpret_cast<RK_Script*>(storage);
            s[1].~RK_Script();
            s[0].~RK_Script();
        });
    }
    return RK_Script::Script(scripts, name, n);
}

} // namespace tolvane

// In the class body of a type with a script: its line table (defined in the type's .cpp), the
// host's request for a script, and the static member that answers it for every object of the
// type.
#define TOLVANE_SCRIPT(T)                                                                          \
public:                                                                                            \
    static const char* kScriptLines[];                                                             \
    TOLVANE_SCRIPT_REQUEST(T)

// The request alone, for a type whose line table is another type's (kScriptLines, a pointer to
// that table, declared by the type itself).
#define TOLVANE_SCRIPT_REQUEST(T)                                                                  \
public:                                                                                            \
    const unsigned short* Script(const unsigned short* name, int n) override {                     \
        return StaticScript(name, n);                                                              \
    }                                                                                              \
    static const unsigned short* StaticScript(const unsigned short* name, int n) {                 \
        return ::tolvane::StaticScript<T>(name, n);                                                \
    }                                                                                              \
    static_assert(true)
