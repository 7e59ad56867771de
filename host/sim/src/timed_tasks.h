#pragma once
// The timed tasks of a dynamic run (the time-data block's), on the run's time scale: the
// simulation's time scaler gives the seconds of one model time unit.
#include "zebexp/timed_task.h"

#include <vector>

class RK_ModelType;

namespace sim {

class TimedTasks {
public:
    explicit TimedTasks(const std::vector<RK_ModelType*>& objects);
    bool Empty() const { return m_tasks.empty(); }
    // Drives every task at model time `t` on the piece of its schedule that started at
    // `pieceStart`; the object of the first task that failed, or null.
    RK_ModelType* Drive(double t, double pieceStart) const;
    // The first event of a task after model time `t`, or infinity.
    double NextEvent(double t) const;

private:
    std::vector<std::pair<RK_TimedTask*, RK_ModelType*>> m_tasks;
    std::vector<double> m_events; // ascending, in model time
    double m_seconds = 3600.0;    // per model time unit
};

} // namespace sim
