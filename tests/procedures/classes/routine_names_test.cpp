// Every property procedure class names a routine that its routine library exports, letter case
// included, so that a misspelt routine or library name cannot go unnoticed.
#include "procedures/caloric/caloric_procedures.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/flash/flash_procedures.h"
#include "procedures/local/local_procedures.h"
#include "procedures/transport/transport_procedures.h"
#include "procedures/utility/utility_procedures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Owns copies of the names, since the procedure object they come from is gone when NamesOf
// returns.
struct Named {
    std::string procedure;
    std::string dll;
    std::string routine;
};

// The names as the class gives them to the host.
template <class P> Named NamesOf(const char* procedure) {
    // Some classes also take a component list in their constructor. A null list is enough here,
    // because only the names are asked for.
    if constexpr (std::is_constructible_v<P, bool, int, RK_COMPONENTLISTNAME*>) {
        P p(true, 0, nullptr);
        return {procedure, p.DLLName(), p.ProcedureName()};
    } else {
        P p(true, 0);
        return {procedure, p.DLLName(), p.ProcedureName()};
    }
}

// Each row of the .def files expands to one NamesOf call, with the class name used both as type
// and as text.
std::vector<Named> AllClasses() {
    return {
#define TOLVANE_PROCEDURE_ROW(NAME, ...) NamesOf<NAME>(#NAME),
#include "procedures/caloric/caloric_procedures.def"
#include "procedures/equilibrium/equilibrium_procedures.def"
#include "procedures/flash/flash_procedures.def"
#include "procedures/local/local_procedures.def"
#include "procedures/transport/transport_procedures.def"
#include "procedures/utility/utility_procedures.def"
#undef TOLVANE_PROCEDURE_ROW
    };
}

// Opens each library once and keeps it open until the object is destroyed, so handles stay usable
// for the whole loop over the classes.
class RoutineLibraries {
public:
    ~RoutineLibraries() {
        for (auto& [dll, handle] : m_handles)
            if (handle) dlclose(handle);
    }
    // The library's handle, or null when it cannot be opened.
    void* Open(const std::string& dll) {
        // A failed open is remembered too: the null stays in the map and the library is not tried
        // again.
        auto [it, added] = m_handles.try_emplace(dll, nullptr);
        if (added) {
            const std::string path = std::string(TOLVANE_ROUTINE_DIR) + "/lib" + dll + ".so";
            // RTLD_NOW makes a library with unresolved functions fail here, and RTLD_LOCAL keeps
            // its symbols from serving libraries opened later.
            it->second = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        return it->second;
    }

private:
    std::map<std::string, void*> m_handles;
};

// A row lost from or added to a .def file changes the count, so this number has to be updated
// along with the tables.
TEST(RoutineNames, EveryClassIsInTheTable) {
    EXPECT_EQ(AllClasses().size(), 165u);
}

TEST(RoutineNames, ResolveInTheirRoutineLibraries) {
    RoutineLibraries libraries;
    for (const Named& n : AllClasses()) {
        void* handle = libraries.Open(n.dll);
        // A library that cannot be opened ends the test, while a missing routine is reported and
        // the loop goes on.
        ASSERT_NE(handle, nullptr) << n.procedure << ": cannot open the routine library " << n.dll;
        EXPECT_NE(dlsym(handle, n.routine.c_str()), nullptr)
            << n.procedure << ": " << n.dll << " has no routine " << n.routine;
    }
}

} // namespace
