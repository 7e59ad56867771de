/*
 * Counts leaks as the difference between two live-block totals.
 */
#include "support/alloc_guard.h"

namespace support {
AllocGuard::AllocGuard() : m_start(zeb::LiveBlocks()) {
    zeb::ClearAllocationFailure();
}
AllocGuard::~AllocGuard() {
    zeb::ClearAllocationFailure();
}
// Freeing blocks older than the guard lowers this, even below zero.
long AllocGuard::Leaked() const {
    return zeb::LiveBlocks() - m_start;
}
} // namespace support
