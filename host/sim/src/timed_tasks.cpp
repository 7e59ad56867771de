/*
 * Turns the schedules of the timed tasks into model time, then tells which piece of its schedule a
 * task is driven on and where the next event lies. The constructor fixes the time scale and starts
 * the tasks; the two queries change nothing and search the lists it filled.
 */
#include "timed_tasks.h"

#include "time_rounding.h"
#include "zebexp/container.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {
namespace {

// Seconds per model time unit: the simulation's time scaler, or hours where no object links it.
double SecondsPerTimeUnit() {
    const auto* scaler =
        dynamic_cast<const RK_VarParam*>(RK_GlobalRegistry::Current().Find("GLOBALTIMESCALER"));
    const double seconds = scaler ? scaler->fv() : 3600.0;
    // An infinite, NaN, zero or negative scaler would spoil the division that turns event times
    // into model time, so an hour stands in.
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 3600.0;
}

// The events of `events` (ascending) reached at model time `t`.
size_t Reached(const std::vector<double>& events, double t) {
    return static_cast<size_t>(std::upper_bound(events.begin(), events.end(), PastRounding(t)) -
                               events.begin());
}

} // namespace

TimedTasks::TimedTasks(const std::vector<RK_ModelType*>& objects)
    : m_seconds(SecondsPerTimeUnit()) {
    for (RK_ModelType* object : objects)
        if (auto* task = dynamic_cast<RK_TimedTask*>(object)) {
            Task& t = m_tasks.emplace_back(Task{task, object, {}});
            for (const double seconds : task->Start()) t.events.push_back(seconds / m_seconds);
            m_events.insert(m_events.end(), t.events.begin(), t.events.end());
        }
    std::sort(m_events.begin(), m_events.end());
}

RK_ModelType* TimedTasks::Drive(double t, double pieceStart) const {
    for (const Task& task : m_tasks) {
        // The piece follows `pieceStart`, not `t`: with events 0, 2 and 5 and a piece begun at 2,
        // two are reached and index 1 is driven, even once `t` is 5.
        const size_t reached = Reached(task.events, pieceStart);
        if (task.task->Drive(t * m_seconds, reached > 0 ? reached - 1 : 0) < 0) return task.object;
    }
    return nullptr;
}

double TimedTasks::NextEvent(double t) const {
    const size_t reached = Reached(m_events, t);
    return reached == m_events.size() ? std::numeric_limits<double>::infinity() : m_events[reached];
}

} // namespace sim
