/*
 * Evaluates a timed table as steps or ramps, giving 0 when it is empty.
 */
#include "controls/doit_task.h"

#include <algorithm>

double RK_DOIT::Output(const Table& table, size_t piece, double seconds) {
    const std::vector<double>& times = table.times;
    if (times.empty()) return 0.0;
    const size_t k = std::min(piece, times.size() - 1);
    if (!table.ramp || k + 1 == times.size()) return table.data[k];
    // Times 10 and 20 with data 2 and 6 give 4 at 15.
    const double share = std::clamp((seconds - times[k]) / (times[k + 1] - times[k]), 0.0, 1.0);
    return table.data[k] + share * (table.data[k + 1] - table.data[k]);
}

TOLVANE_DEFINE(RK_DOIT);
