#include "lmtd.h"

#include <cmath>

namespace tolvane {

// With x = ln(a / b): value = b (e^x - 1) / x, d/da = (1 - value / a) / x and
// d/db = (value / b - 1) / x. Near x = 0 these lose their digits to cancellation, so there the
// Taylor series in x stand in (truncated after x^4; the first term left out is below 1e-17
// relatively for |x| < 1e-3).
std::optional<LogMean> LogMeanOf(double a, double b) {
    if (!(a > 0.0 && b > 0.0) || !std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    const double x = std::log1p((a - b) / b);
    if (std::fabs(x) < 1e-3) {
        const double x2 = x * x;
        return LogMean{b * (1.0 + x / 2.0 + x2 / 6.0 + x2 * x / 24.0 + x2 * x2 / 120.0),
                       0.5 - x / 6.0 + x2 / 24.0 - x2 * x / 120.0 + x2 * x2 / 720.0,
                       0.5 + x / 6.0 + x2 / 24.0 + x2 * x / 120.0 + x2 * x2 / 720.0};
    }
    const double value = (a - b) / x;
    return LogMean{value, (1.0 - value / a) / x, (value / b - 1.0) / x};
}

std::optional<Lmtd> LogMeanTemperatureDifference(double hotIn, double hotOut, double coldIn,
                                                 double coldOut, FlowArrangement arrangement) {
    const bool counter = arrangement == FlowArrangement::Countercurrent;
    const auto mean =
        LogMeanOf(hotIn - (counter ? coldOut : coldIn), hotOut - (counter ? coldIn : coldOut));
    if (!mean) return std::nullopt;
    Lmtd r;
    r.value = mean->value;
    r.dHotIn = mean->dFirst;
    r.dHotOut = mean->dSecond;
    r.dColdIn = -(counter ? mean->dSecond : mean->dFirst);
    r.dColdOut = -(counter ? mean->dFirst : mean->dSecond);
    return r;
}

} // namespace tolvane
