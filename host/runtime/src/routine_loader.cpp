// Routine libraries are loaded only from the build's own routine directory, by their exact name
// ("lib<DLLName>.so"; "tolvane" and "Tolvane" are two libraries), never through a search path.
// A routine registered by a test under a library and routine name stands in for the library's.
#include "zebexp/procedures.h"

#include <dlfcn.h>

#include <map>
#include <string>
#include <utility>

#ifndef TOLVANE_ROUTINE_DIR
#error "TOLVANE_ROUTINE_DIR must name the build's routine directory"
#endif

struct DLLFunction {
    using Entry = void (*)();
    Entry entry = nullptr;
    // 14 or 16 for a registered routine; 0 for a library's, whose form the version decides.
    int form = 0;
};

namespace {

std::map<std::pair<std::string, std::string>, DLLFunction>& Routines() {
    static std::map<std::pair<std::string, std::string>, DLLFunction> routines;
    return routines;
}

std::map<std::string, void*>& Libraries() {
    static std::map<std::string, void*> libraries;
    return libraries;
}

std::string g_error;

// Library and routine names are plain identifiers, so that a name can never reach outside the
// routine directory.
bool IsIdentifier(const char* name) {
    if (!name || !*name) return false;
    for (const char* c = name; *c; ++c)
        if (!(*c == '_' || (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') ||
              (*c >= 'A' && *c <= 'Z')))
            return false;
    return true;
}

void* OpenLibrary(const std::string& name) {
    auto it = Libraries().find(name);
    if (it != Libraries().end()) return it->second;
    const std::string path = std::string(TOLVANE_ROUTINE_DIR) + "/lib" + name + ".so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        g_error = "cannot load routine library " + path + (why ? std::string(": ") + why : "");
        return nullptr;
    }
    Libraries().emplace(name, handle);
    return handle;
}

int Fail(int status, std::string why) {
    g_error = std::move(why);
    return status;
}

void Register(const char* dll, const char* routine, DLLFunction::Entry entry, int form) {
    DLLFunction& r = Routines()[{dll ? dll : "", routine ? routine : ""}];
    r.entry = entry;
    r.form = form;
}

} // namespace

int RK_ProcedureType::EnsureCompatibleDLLLoaded(int version) {
    const int status = [&]() -> int {
        if (version != 1 && version != 2 && version != 4)
            return Fail(kProcIncompatibleForm,
                        "interface version " + std::to_string(version) + " is not supported");
        if (!m_pRoutine || !m_pRoutine->entry) {
            const char* dll = DLLName();
            const char* routine = ProcedureName();
            if (!IsIdentifier(dll) || !IsIdentifier(routine))
                return Fail(kProcLibraryNotLoaded, "invalid routine library or routine name");
            if (!m_pRoutine) m_pRoutine = &Routines()[{dll, routine}];
        }
        DLLFunction& r = *m_pRoutine;
        if (!r.entry) {
            void* library = OpenLibrary(DLLName());
            if (!library) return kProcLibraryNotLoaded;
            dlerror();
            void* symbol = dlsym(library, ProcedureName());
            if (!symbol)
                return Fail(kProcRoutineNotFound, std::string("routine library ") + DLLName() +
                                                      " has no routine " + ProcedureName());
            r.entry = reinterpret_cast<DLLFunction::Entry>(symbol);
            r.form = 0;
        }
        if (r.form != 0 && r.form != (version == 4 ? 16 : 14))
            return Fail(kProcIncompatibleForm, std::string("routine ") + ProcedureName() +
                                                   " does not take the form of version " +
                                                   std::to_string(version));
        return 0;
    }();
    if (status < 0) m_lastCall = kFailedCall;
    return status;
}

RK_Routine14 RK_ProcedureType::GetProcedureAddress(DLLFunction* routine) {
    return routine ? reinterpret_cast<RK_Routine14>(routine->entry) : nullptr;
}

RK_Routine16 RK_ProcedureType::GetProcedure13Address(DLLFunction* routine) {
    return routine ? reinterpret_cast<RK_Routine16>(routine->entry) : nullptr;
}

namespace zeb {

void RegisterRoutine(const char* dll, const char* routine, RK_Routine14 entry) {
    Register(dll, routine, reinterpret_cast<DLLFunction::Entry>(entry), 14);
}

void RegisterRoutine(const char* dll, const char* routine, RK_Routine16 entry) {
    Register(dll, routine, reinterpret_cast<DLLFunction::Entry>(entry), 16);
}

// Entries stay in place (procedure objects point at them); a cleared one is looked up in its
// library again on next use.
void UnregisterRoutines() {
    for (auto& [name, r] : Routines())
        if (r.form != 0) r = DLLFunction{};
}

const char* LastRoutineError() {
    return g_error.c_str();
}

} // namespace zeb
