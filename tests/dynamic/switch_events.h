#pragma once
// What a run through switches worked by hand must show: an event of its own at each switch, within
// the switch's allowance of its closed-form time, and at most two events beyond the switches (an
// event handled is never found again where the run goes on); and each recorded value what the
// hand solution gives within that allowance of its row's time.
#include "sim/dynamic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dynamic_test {

// How far from its closed-form time a switch may be found at relative tolerance `rtol`, in hours:
// 100 rtol max(1 h, t).
inline double Allowance(double rtol, double t) {
    return 100 * rtol * std::fmax(1.0, t);
}

// A run to `end` hours, a row every `interval`, at the relative tolerance `rtol` and an absolute
// one a hundredth of it, recording `record`.
inline sim::DynamicOptions RunOptions(double end, double interval, double rtol,
                                      std::vector<std::string> record) {
    sim::DynamicOptions options;
    options.endTime = end;
    options.interval = interval;
    options.relativeTolerance = rtol;
    options.absoluteTolerance = rtol / 100;
    options.record = std::move(record);
    return options;
}

// A switch: its time, how far from it its event may lie, and whether it may as well not happen
// (a crest that the run's states bring within the band of its threshold).
struct Switch {
    double time;
    double allowance;
    bool optional = false;
};

// Every switch but the optional ones has an event of its own within its allowance, no event
// serving two switches; an optional switch may have one too. Every event lies within the allowance
// of a switch, and the run takes at most two events beyond the switches' own (an event handled once
// more near its switch). Switches at one time are one switch, optional where each of them is.
inline void CheckOwnEvents(const sim::DynamicReport& r, std::vector<Switch> switches) {
    std::sort(switches.begin(), switches.end(),
              [](const Switch& a, const Switch& b) { return a.time < b.time; });
    std::vector<Switch> merged;
    for (const Switch& s : switches) {
        if (merged.empty() || merged.back().time != s.time) {
            merged.push_back(s);
            continue;
        }
        merged.back().allowance = std::fmax(merged.back().allowance, s.allowance);
        merged.back().optional = merged.back().optional && s.optional;
    }
    // Each switch, those that must occur first and of them the one whose window closes first
    // first, takes the earliest event left in its window: where any assignment of one event to
    // each switch that must occur exists, this one does.
    std::stable_sort(merged.begin(), merged.end(), [](const Switch& a, const Switch& b) {
        return a.time + a.allowance < b.time + b.allowance;
    });
    std::stable_partition(merged.begin(), merged.end(),
                          [](const Switch& s) { return !s.optional; });
    const auto near = [](const Switch& s, double t) {
        return std::fabs(t - s.time) <= s.allowance;
    };
    std::vector<bool> taken(r.eventTimes.size(), false);
    for (const Switch& s : merged) {
        size_t best = taken.size();
        for (size_t e = 0; e < taken.size(); ++e)
            if (!taken[e] && near(s, r.eventTimes[e]) &&
                (best == taken.size() || r.eventTimes[e] < r.eventTimes[best]))
                best = e;
        if (best < taken.size())
            taken[best] = true;
        else if (!s.optional)
            ADD_FAILURE() << "no event of its own within " << s.allowance << " h of the switch at "
                          << s.time << " h";
    }
    size_t beyond = 0;
    for (size_t e = 0; e < taken.size(); ++e) {
        if (taken[e]) continue;
        ++beyond;
        const double t = r.eventTimes[e];
        if (std::none_of(merged.begin(), merged.end(), [&](const Switch& s) { return near(s, t); }))
            ADD_FAILURE() << "the event at " << t << " h lies within the allowance of no switch";
    }
    EXPECT_LE(beyond, 2u) << "events beyond the switches' own, of " << r.eventTimes.size();
}

// Every switch has an event of its own within `within(t)` hours of its time t.
inline void CheckEvents(const sim::DynamicReport& r, const std::vector<double>& switches,
                        const std::function<double(double)>& within) {
    std::vector<Switch> own;
    for (const double s : switches) own.push_back({s, within(s)});
    CheckOwnEvents(r, own);
}

inline void CheckEvents(const sim::DynamicReport& r, const std::vector<double>& switches,
                        double within = 1e-5) {
    CheckEvents(r, switches, [=](double) { return within; });
}

// Whether `value`, recorded at time t, lies within `tolerance` of the range `hand` takes within
// `window` of t: at both ends, at t and at each of the hand's switches between them.
inline testing::AssertionResult WithinWindow(double value, double t, double window,
                                             const std::function<double(double)>& hand,
                                             const std::vector<double>& switches,
                                             double tolerance) {
    double low = hand(t), high = low;
    const auto take = [&](double at) {
        low = std::fmin(low, hand(at));
        high = std::fmax(high, hand(at));
    };
    take(std::fmax(0.0, t - window));
    take(t + window);
    for (const double s : switches)
        if (std::fabs(s - t) <= window) take(s);
    if (value >= low - tolerance && value <= high + tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << value << " at " << t << " h, where the hand solution is "
                                       << low << " to " << high << " within " << window << " h";
}

} // namespace dynamic_test
