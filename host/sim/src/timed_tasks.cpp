#include "timed_tasks.h"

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
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 3600.0;
}

} // namespace

TimedTasks::TimedTasks(const std::vector<RK_ModelType*>& objects)
    : m_seconds(SecondsPerTimeUnit()) {
    for (RK_ModelType* object : objects)
        if (auto* task = dynamic_cast<RK_TimedTask*>(object)) {
            m_tasks.emplace_back(task, object);
            for (const double seconds : task->EventSeconds())
                m_events.push_back(seconds / m_seconds);
        }
    std::sort(m_events.begin(), m_events.end());
}

RK_ModelType* TimedTasks::Drive(double t, double pieceStart) const {
    for (const auto& [task, object] : m_tasks)
        if (task->Drive(t * m_seconds, pieceStart * m_seconds) < 0) return object;
    return nullptr;
}

double TimedTasks::NextEvent(double t) const {
    const auto next = std::upper_bound(m_events.begin(), m_events.end(), t);
    return next == m_events.end() ? std::numeric_limits<double>::infinity() : *next;
}

} // namespace sim
