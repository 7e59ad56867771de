#pragma once
// What a run through switches worked by hand must show: an event at each switch, within the
// switch's allowance of its closed-form time, and at most two events beyond the switches (an
// event handled is never found again where the run goes on); and each recorded value what the
// hand solution gives within that allowance of its row's time.
#include "sim/dynamic.h"

#include <gtest/gtest.h>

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

// Every switch has an event within `within(t)` hours of its time t.
inline void CheckEvents(const sim::DynamicReport& r, const std::vector<double>& switches,
                        const std::function<double(double)>& within) {
    EXPECT_LE(r.eventTimes.size(), switches.size() + 2);
    for (const double s : switches) {
        double nearest = INFINITY;
        for (const double e : r.eventTimes) nearest = std::fmin(nearest, std::fabs(e - s));
        EXPECT_LE(nearest, within(s)) << "no event near the switch at " << s << " h";
    }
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
