#include "zebexp/allocator.h"

#include <cstdlib>

namespace {
long g_failAfter = -1;
long g_calls = 0;
long g_live = 0;
long g_nullFrees = 0;
} // namespace

extern "C" void* MyAllocate(unsigned int size) {
    ++g_calls;
    if (g_failAfter == 0) return nullptr;
    if (g_failAfter > 0) --g_failAfter;
    // A zero-byte request still yields a distinct block, as operator new requires.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p) ++g_live;
    return p;
}

extern "C" void MyFree(void* pointer) {
    if (!pointer) {
        ++g_nullFrees;
        return;
    }
    --g_live;
    std::free(pointer);
}

namespace zeb {
void FailAllocationsAfter(long successes) {
    g_failAfter = successes < 0 ? -1 : successes;
}
void ClearAllocationFailure() {
    g_failAfter = -1;
}
long LiveBlocks() {
    return g_live;
}
long AllocationCalls() {
    return g_calls;
}
long NullFrees() {
    return g_nullFrees;
}
} // namespace zeb
