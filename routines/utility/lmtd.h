#pragma once
// The log-mean temperature difference of a two-stream heat exchanger.
#include <optional>

namespace tolvane {

// The log mean (a - b) / ln(a / b) of two positive numbers with its two partial derivatives; for
// a = b it is a, with both derivatives 1/2. Nothing unless both are positive and finite.
struct LogMean {
    double value = 0.0;
    double dFirst = 0.0;
    double dSecond = 0.0;
};
std::optional<LogMean> LogMeanOf(double a, double b);

enum class FlowArrangement { Countercurrent, Cocurrent };

// The LMTD from the four terminal temperatures, with its derivatives with respect to them. The
// terminal differences are hot inlet - cold outlet and hot outlet - cold inlet in countercurrent
// flow, hot inlet - cold inlet and hot outlet - cold outlet in cocurrent flow. Nothing unless
// both differences are positive.
struct Lmtd {
    double value = 0.0;
    double dHotIn = 0.0;
    double dHotOut = 0.0;
    double dColdIn = 0.0;
    double dColdOut = 0.0;
};
std::optional<Lmtd> LogMeanTemperatureDifference(double hotIn, double hotOut, double coldIn,
                                                 double coldOut, FlowArrangement arrangement);

} // namespace tolvane
