/*
 * Keeps a per-thread chain of nested passes, linked through m_outer, so that a failure raised
 * during a pass waits in the innermost one until Take.
 */
#include "zebexp/assignment_passes.h"

namespace zeb {
namespace {

ProvisionalPass*& Innermost() {
    static thread_local ProvisionalPass* innermost = nullptr;
    return innermost;
}

} // namespace

ProvisionalPass::ProvisionalPass() : m_outer(Innermost()) {
    Innermost() = this;
}

ProvisionalPass::~ProvisionalPass() {
    Innermost() = m_outer;
}

std::string ProvisionalPass::Take() {
    std::string first;
    first.swap(m_first);
    return first;
}

bool HoldAssignmentFailure(const std::string& message) {
    ProvisionalPass* pass = Innermost();
    if (!pass) return false;
    // Later messages are dropped, though still reported as held, until Take empties the slot.
    if (pass->m_first.empty()) pass->m_first = message;
    return true;
}

} // namespace zeb
