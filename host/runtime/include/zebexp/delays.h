#pragma once
// The histories of the delayed signals of a dynamic run. While a run keeps them, the delay
// built-in reads each signal as it was the delay before the current time (its first recorded
// value before the run began); otherwise, in a steady solve, it passes the signal through. The
// driver records each delayed signal after every step and after every event, where a signal may
// jump: the jump then comes back as an event of the run, the delay after it.
#pragma GCC visibility push(default)
#include <memory>

namespace zeb {

// Starts keeping histories (all empty), or stops and forgets them.
void StartDelays();
void StopDelays();
// The histories a run kept, handed over as it ends, so that a run that goes on from there later
// reads the history of the runs before it.
struct DelayHistories;
// Stops keeping, as StopDelays does, and hands over what was kept.
std::shared_ptr<DelayHistories> TakeDelays();
// Starts keeping the histories handed over, going on from their last records (empty ones where
// `kept` is null).
void ResumeDelays(const std::shared_ptr<DelayHistories>& kept);
bool DelaysActive();
// The time of the evaluations that follow, and the start of the piece of the run they belong
// to: a jump recorded at time s reaches its readers at s + delay, from the piece that starts
// there on.
void SetDelayTime(double time, double pieceStart);
// Appends the signal's value at `time` (not before its last record); a second record at the
// same time with another value is a jump.
void RecordDelayed(const double* signal, double time, double value);
// The value of `signal` (whose current value is `current`) `delay` time units ago.
double DelayedValue(const double* signal, double current, double delay);
// The derivatives of that value with respect to the current value (0 where it comes from the
// history alone) and to the delay.
void DelayedDerivatives(const double* signal, double current, double delay, double& toSignal,
                        double& toDelay);
// The first time after `time` at which a recorded jump reaches a reader, or infinity.
double NextDelayEvent(double time);

} // namespace zeb

#pragma GCC visibility pop
