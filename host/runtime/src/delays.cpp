#include "zebexp/delays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace zeb {

struct DelayHistory {
    std::vector<double> times, values; // ascending times; a jump holds two entries of one time
    std::set<double> delays;           // the delays its readers asked for
    std::vector<double> jumps;
};

struct DelayHistories {
    bool active = false;
    double time = 0.0, pieceStart = 0.0;
    std::map<const double*, DelayHistory> histories;
};

} // namespace zeb

namespace {

using Delays = zeb::DelayHistories;
using History = zeb::DelayHistory;

// The host evaluates on one thread.
Delays g_delays;

// Times closer than this are one time: a time event lands on a jump plus a delay only to within
// rounding.
bool Same(double a, double b) {
    return std::fabs(a - b) <= 1e-10 * std::max(1.0, std::fabs(a));
}

double Interpolate(double t0, double v0, double t1, double v1, double t) {
    return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
}

} // namespace

namespace zeb {

void StartDelays() {
    g_delays = Delays{};
    g_delays.active = true;
}

void StopDelays() {
    g_delays = Delays{};
}

std::shared_ptr<DelayHistories> TakeDelays() {
    auto taken = std::make_shared<DelayHistories>(std::move(g_delays));
    g_delays = Delays{};
    return taken;
}

void ResumeDelays(const std::shared_ptr<DelayHistories>& kept) {
    g_delays = kept ? *kept : Delays{};
    g_delays.active = true;
}

bool DelaysActive() {
    return g_delays.active;
}

void SetDelayTime(double time, double pieceStart) {
    g_delays.time = time;
    g_delays.pieceStart = pieceStart;
}

void RecordDelayed(const double* signal, double time, double value) {
    History& h = g_delays.histories[signal];
    if (!h.times.empty()) {
        if (time < h.times.back()) return;
        if (Same(time, h.times.back())) {
            if (h.values.back() == value) return;
            // A second value at one time is a jump, kept once.
            if (h.times.size() >= 2 && Same(h.times[h.times.size() - 2], time)) {
                h.values.back() = value;
                return;
            }
            h.jumps.push_back(h.times.back());
            time = h.times.back();
        }
    }
    h.times.push_back(time);
    h.values.push_back(value);
}

namespace {

// The delayed value, its derivative with respect to the signal's current value (0 where the
// value comes from the history, the interpolation's weight of the current value past the last
// record) and its rate of change with the past time it reads (0 at a record).
struct Reading {
    double value, slope, rate;
};

double Rate(double t0, double v0, double t1, double v1) {
    return t1 > t0 ? (v1 - v0) / (t1 - t0) : 0.0;
}

Reading Read(const double* signal, double current, double delay) {
    if (!g_delays.active || !(delay > 0.0)) return {current, 1.0, 0.0};
    History& h = g_delays.histories[signal];
    h.delays.insert(delay);
    if (h.times.empty()) return {current, 1.0, 0.0};
    const double t = g_delays.time, past = t - delay;
    if (past < h.times.front() && !Same(past, h.times.front())) return {h.values.front(), 0.0, 0.0};
    // At a jump's time, its right value once the piece that it starts has begun.
    const bool taken =
        past + delay <= g_delays.pieceStart || Same(past + delay, g_delays.pieceStart);
    size_t k = 0; // the last entry at or before the past time, as the jump rule says
    while (k + 1 < h.times.size() &&
           (h.times[k + 1] < past ||
            (Same(h.times[k + 1], past) && (taken || !Same(h.times[k], h.times[k + 1])))))
        ++k;
    if (Same(h.times[k], past)) return {h.values[k], 0.0, 0.0};
    if (k + 1 < h.times.size())
        return {Interpolate(h.times[k], h.values[k], h.times[k + 1], h.values[k + 1], past), 0.0,
                Rate(h.times[k], h.values[k], h.times[k + 1], h.values[k + 1])};
    return {Interpolate(h.times[k], h.values[k], t, current, past),
            t > h.times[k] ? (past - h.times[k]) / (t - h.times[k]) : 1.0,
            Rate(h.times[k], h.values[k], t, current)};
}

} // namespace

double DelayedValue(const double* signal, double current, double delay) {
    return Read(signal, current, delay).value;
}

void DelayedDerivatives(const double* signal, double current, double delay, double& toSignal,
                        double& toDelay) {
    const Reading r = Read(signal, current, delay);
    toSignal = r.slope;
    toDelay = -r.rate;
}

double NextDelayEvent(double time) {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& [signal, h] : g_delays.histories)
        for (const double jump : h.jumps)
            for (const double delay : h.delays)
                if (jump + delay > time && !Same(jump + delay, time))
                    next = std::min(next, jump + delay);
    return next;
}

} // namespace zeb
