#pragma once
// A dead band with memory (backlash): the output holds still while the signal stays within half
// the band's width of it, and beyond that follows the signal at that distance.
#include <optional>

namespace tolvane {

// The output for a signal, given the output held so far, clipped to [lower, upper]. Nothing for a
// non-finite argument, a negative width or lower > upper.
std::optional<double> DeadBandOutput(double signal, double width, double held, double lower,
                                     double upper);

} // namespace tolvane
