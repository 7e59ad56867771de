#pragma once
// Whether the equation engine chooses the branch of each condition on variable values afresh at
// every evaluation, or keeps the outcome it chose last. A dynamic run holds the outcomes between
// its events, so that the rows the integrator sees are smooth within a step, and switches them
// only where it has found the switching time.
#pragma GCC visibility push(default)

namespace zeb {

enum class ConditionHold : int {
    Free,  // each evaluation chooses, and keeps what it chose
    Held,  // each evaluation takes the kept outcome and evaluates no condition
    Probe, // each evaluation takes the kept outcome, but counts the conditions that would differ
};

void SetConditionHold(ConditionHold hold);
ConditionHold CurrentConditionHold();
// The outcomes that differed from the kept ones in evaluations under Probe since the last reset.
long ConditionChanges();
void ResetConditionChanges();
void NoteConditionChange();

// Sets a hold for its lifetime, and the one before it again afterwards.
class ScopedConditionHold {
public:
    explicit ScopedConditionHold(ConditionHold hold) : m_before(CurrentConditionHold()) {
        SetConditionHold(hold);
    }
    ~ScopedConditionHold() { SetConditionHold(m_before); }
    ScopedConditionHold(const ScopedConditionHold&) = delete;
    ScopedConditionHold& operator=(const ScopedConditionHold&) = delete;

private:
    ConditionHold m_before;
};

} // namespace zeb

#pragma GCC visibility pop
