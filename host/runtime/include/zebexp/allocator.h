#pragma once
// The host allocator. Every object that crosses between host and library comes from here, so
// either side may free what the other allocated.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include <cstddef>

extern "C" {
void* MyAllocate(unsigned int size);
void MyFree(void* pointer);
}

namespace zeb {
// Test controls. After `successes` further successful allocations, every allocation fails
// until the failure is cleared; a negative count never fails.
void FailAllocationsAfter(long successes);
void ClearAllocationFailure();
// Blocks handed out by MyAllocate and not yet freed.
long LiveBlocks();
// Calls of MyAllocate so far, failed ones included: a failure sweep counts a clean run with it.
long AllocationCalls();
// Number of MyFree calls with a null pointer (they are accepted and do nothing).
long NullFrees();
} // namespace zeb

#pragma GCC visibility pop
