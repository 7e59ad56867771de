#pragma once
// The host repeats its passes of assignments until the structure settles, and decides at the end
// which failures count: an element that a later pass creates is missing only for the passes
// before. While a pass the host may repeat runs, the failures objects report in it are held here
// instead of printed; the host reports what still stands once the passes settle.
#include <string>

namespace zeb {

class ProvisionalPass {
public:
    ProvisionalPass();
    ~ProvisionalPass();
    ProvisionalPass(const ProvisionalPass&) = delete;
    ProvisionalPass& operator=(const ProvisionalPass&) = delete;

    // The first failure held since the last Take, which forgets it ("" when none).
    std::string Take();

private:
    friend bool HoldAssignmentFailure(const std::string& message);
    std::string m_first;
    ProvisionalPass* m_outer;
};

// Hands an object's assignment failure to the provisional pass running; false when none runs
// (the object then reports it itself).
bool HoldAssignmentFailure(const std::string& message);

} // namespace zeb
