#include "controls/doit_task.h"

#include <algorithm>

double RK_DOIT::Output(const std::vector<double>& times, const std::vector<double>& data, bool ramp,
                       double seconds, double pieceStart) {
    if (times.empty()) return 0.0;
    const auto after = std::upper_bound(times.begin(), times.end(), pieceStart);
    const size_t k = after == times.begin() ? 0 : static_cast<size_t>(after - times.begin()) - 1;
    if (!ramp || k + 1 == times.size() || seconds <= times[k]) return data[k];
    const double share = std::min(1.0, (seconds - times[k]) / (times[k + 1] - times[k]));
    return data[k] + share * (data[k + 1] - data[k]);
}

TOLVANE_DEFINE(RK_DOIT);
