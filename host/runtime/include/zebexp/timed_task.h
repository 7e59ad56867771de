#pragma once
// A task that drives values of its holder through a dynamic run on a schedule of its own: the
// driver asks it for its values at each time it evaluates, and stops the integration at each of
// its event times, where its values may jump or change their course. Times are seconds of model
// time, which starts at 0 where the flowsheet was built or solved and goes on through the runs
// that continue one another; the simulation's time scaler relates them to the run's time unit, in
// which the driver alone decides which event has been reached.
#pragma GCC visibility push(default)
#include <cstddef>
#include <vector>

class RK_TimedTask {
public:
    virtual ~RK_TimedTask();
    // Called as a run starts (a continued one too): the task takes what it drives its values
    // from for the whole run and answers all its event times from 0, ascending.
    virtual std::vector<double> Start() = 0;
    // Sets the driven values for time `seconds` on piece `piece` of the schedule, the one that
    // starts at event `piece` (piece 0 also before it) and holds up to and including the next
    // event. Negative, with a message printed, on failure.
    virtual int Drive(double seconds, size_t piece) = 0;
};

#pragma GCC visibility pop
