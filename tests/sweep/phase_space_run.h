#pragma once
// One sweep point on the driver: stream "S" given as a new user gives it (components, phases,
// flash basis, pressure, flow and mole fractions, and what the point specifies; everything else
// at the library's defaults), solved by its path, and its state judged against the reference.
#include "sweep/phase_space_points.h"

#include <string>

namespace phase_space {

struct Outcome {
    enum Kind {
        kSolved,  // converged to the reference
        kRefused, // not converged, where the configuration holds no such state
        kFailed,  // not converged (or too slowly, or by the blocks) where it holds one
        kFalse,   // converged to a state that is not the reference
        kUnnamed, // not converged, with a message that does not name the stream
    };
    Kind kind = kFailed;
    long steps = 0;
    std::string detail;
};

// Newton steps a point may take: from the defaults, and on a re-solve.
inline constexpr long kFreshSteps = 10;
inline constexpr long kMovedSteps = 5;

Outcome Run(const Point& point);

} // namespace phase_space
