#pragma once
// A task that drives values of its holder through a dynamic run on a schedule of its own: the
// driver asks it for its values at each time it evaluates, and stops the integration at each of
// its event times, where its values may jump or change their course. Times are seconds from the
// start of the run; the simulation's time scaler relates them to the run's time unit.
#pragma GCC visibility push(default)
#include <vector>

class RK_TimedTask {
public:
    virtual ~RK_TimedTask();
    // Sets the driven values for time `seconds` on the piece of the schedule that holds
    // `pieceStart`: between two event times the values follow one piece, the one that starts at
    // or before `pieceStart`, up to and including its end. Negative, with a message printed, on
    // failure.
    virtual int Drive(double seconds, double pieceStart) = 0;
    // The event times, ascending.
    virtual std::vector<double> EventSeconds() const = 0;
};

#pragma GCC visibility pop
