#pragma once
// A run made in pieces, each going on from where the one before it ended, against the same run
// made in one piece: each row of the pieces at a time of the whole run's table (from the latest
// piece that has it) within 10 rtol of its column's largest magnitude in the whole run, beside
// the precision the rows and the routines hold their values to whatever the tolerance, kHeld of
// the larger of that magnitude and 1 (a routine's flash of a procedure basis gives a vapour
// fraction to 1e-11; a fraction of a component the feed lacks stands at 1e-27 of itself), and the
// pieces' events, in turn, within 10 rtol of the whole run's, times the larger of 1 h and the
// time.
#include "sim/dynamic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dynamic_test {

inline constexpr double kHeld = 1e-10;

inline void SameCourse(const sim::DynamicReport& whole,
                       const std::vector<const sim::DynamicReport*>& pieces, double rtol) {
    const sim::TimeTable& table = whole.table;
    std::vector<double> scale(table.columns.size(), 0.0);
    for (const std::vector<double>& row : table.values)
        for (size_t c = 0; c < row.size(); ++c) scale[c] = std::fmax(scale[c], std::fabs(row[c]));
    size_t matched = 0;
    for (size_t k = 0; k < table.times.size(); ++k) {
        const double t = table.times[k];
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
            const sim::TimeTable& part = (*piece)->table;
            const auto at = std::find(part.times.begin(), part.times.end(), t);
            if (at == part.times.end()) continue;
            ++matched;
            const std::vector<double>& row =
                part.values[static_cast<size_t>(at - part.times.begin())];
            for (size_t c = 0; c < row.size(); ++c)
                EXPECT_NEAR(row[c], table.values[k][c],
                            10 * rtol * scale[c] + kHeld * std::fmax(scale[c], 1.0))
                    << table.columns[c] << " at " << t << " h";
            break;
        }
    }
    EXPECT_EQ(matched, table.times.size()) << "rows of the whole run the pieces lack";
    std::vector<double> events;
    for (const sim::DynamicReport* piece : pieces)
        events.insert(events.end(), piece->eventTimes.begin(), piece->eventTimes.end());
    ASSERT_EQ(events.size(), whole.eventTimes.size());
    for (size_t e = 0; e < events.size(); ++e)
        EXPECT_NEAR(events[e], whole.eventTimes[e], 10 * rtol * std::fmax(1.0, events[e]));
}

} // namespace dynamic_test
