#pragma once
// The timed tasks of a dynamic run (the time-data block's), on the run's time scale: the
// simulation's time scaler gives the seconds of one model time unit. Each task's event times are
// turned into model time once, as the run starts, and every choice of an event reached is made
// in model time: an event is reached once the run's time is within rounding of it.
#include "zebexp/timed_task.h"

#include <vector>

class RK_ModelType;

namespace sim {

class TimedTasks {
public:
    // Starts every timed task among `objects` for a run.
    explicit TimedTasks(const std::vector<RK_ModelType*>& objects);
    bool Empty() const { return m_tasks.empty(); }
    // Drives every task at model time `t` on the piece of its schedule that the last of its
    // events reached at `pieceStart` begins; the object of the first task that failed, or null.
    RK_ModelType* Drive(double t, double pieceStart) const;
    // The first event of a task not yet reached at model time `t`, or infinity.
    double NextEvent(double t) const;

private:
    struct Task {
        RK_TimedTask* task;
        RK_ModelType* object;
        std::vector<double> events; // ascending, in model time
    };
    std::vector<Task> m_tasks;
    std::vector<double> m_events; // of every task, ascending, in model time
    double m_seconds = 3600.0;    // per model time unit
};

} // namespace sim
