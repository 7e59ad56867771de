#pragma once
// Test guard for the host allocator: clears failure injection on both ends and tells whether
// every block allocated within its scope was freed again.
#include "zebexp/allocator.h"

namespace support {
class AllocGuard {
public:
    AllocGuard();
    ~AllocGuard();
    // Blocks allocated since the guard began and not yet freed.
    long Leaked() const;

private:
    long m_start;
};
} // namespace support
