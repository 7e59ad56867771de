/*
 * Puts a forwarder between the procedure machinery and a routine loaded from a shared library. The
 * constructor opens the library and registers the forwarder for the routine's calling form under
 * the same names; a call notes its type, then goes on with its arguments unchanged. The forwarders
 * are static and get no object, so they find the spy through one file-wide pointer.
 */
#include "procedures/utility/routine_spy.h"

#include "procedures/procedure_fixture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace utiltest {
namespace {

RoutineSpy* g_spy = nullptr;

} // namespace

RoutineSpy::RoutineSpy(const char* dll, const char* routine, int form) {
    const std::string path = std::string(TOLVANE_ROUTINE_DIR) + "/lib" + dll + ".so";
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = m_library ? dlsym(m_library, routine) : nullptr;
    // A missing routine is only recorded as a failure; the forwarder is still registered, and it
    // skips the hand-over while the real pointer is null.
    if (!entry) ADD_FAILURE() << "no routine " << routine << " in " << path;
    g_spy = this;
    if (form == 16) {
        m_real16 = reinterpret_cast<RK_Routine16>(entry);
        zeb::RegisterRoutine(dll, routine, &Forward16);
    } else {
        m_real14 = reinterpret_cast<RK_Routine14>(entry);
        zeb::RegisterRoutine(dll, routine, &Forward14);
    }
}

RoutineSpy::~RoutineSpy() {
    // The registration goes first, so that no forwarder is called once the pointer is cleared and
    // the library closed.
    zeb::UnregisterRoutines();
    proctest::RegisterRecordingRoutines();
    g_spy = nullptr;
    if (m_library) dlclose(m_library);
}

void RoutineSpy::Forward14(double* a1, int* a2, double* a3, int* a4, int* a5, int* a6, int* a7,
                           int* a8, double* a9, int* a10, double* a11, int* a12, int* a13,
                           int* callType) {
    g_spy->m_types.push_back(*callType);
    if (g_spy->m_real14)
        g_spy->m_real14(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, callType);
}

void RoutineSpy::Forward16(int* callType, double* a2, int* a3, double* a4, int* a5, int* a6,
                           int* a7, int* a8, double* a9, int* a10, int* a11, int* a12, int* a13,
                           int* a14, double* a15, int* a16) {
    g_spy->m_types.push_back(*callType);
    if (g_spy->m_real16)
        g_spy->m_real16(callType, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15,
                        a16);
}

} // namespace utiltest
