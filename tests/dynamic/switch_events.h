#pragma once
// What a run through switches worked by hand must show: an event at each switch, within the
// switch's allowance of its closed-form time, and at most two events beyond the switches (an
// event handled is never found again where the run goes on).
#include "sim/dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace dynamic_test {

// How far from its closed-form time a switch may be found at relative tolerance `rtol`, in hours:
// 100 rtol max(1 h, t).
inline double Allowance(double rtol, double t) {
    return 100 * rtol * std::fmax(1.0, t);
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

} // namespace dynamic_test
