#pragma once
// Stands in for one routine of a real routine library: records the type of every call and hands
// the call on to the library's own routine. One spy at a time.
#include "zebexp/procedures.h"

#include <vector>

namespace utiltest {

class RoutineSpy {
public:
    // form: 14 or 16, the routine's calling form.
    RoutineSpy(const char* dll, const char* routine, int form);
    ~RoutineSpy();
    RoutineSpy(const RoutineSpy&) = delete;
    RoutineSpy& operator=(const RoutineSpy&) = delete;

    const std::vector<int>& Types() const { return m_types; }
    void Clear() { m_types.clear(); }

private:
    static void Forward14(double*, int*, double*, int*, int*, int*, int*, int*, double*, int*,
                          double*, int*, int*, int*);
    static void Forward16(int*, double*, int*, double*, int*, int*, int*, int*, double*, int*, int*,
                          int*, int*, int*, double*, int*);

    void* m_library = nullptr;
    RK_Routine14 m_real14 = nullptr;
    RK_Routine16 m_real16 = nullptr;
    std::vector<int> m_types;
};

} // namespace utiltest
