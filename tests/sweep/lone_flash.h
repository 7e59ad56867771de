#pragma once
// A flash model added alone to a flowsheet ("F"), given its feed, its flash basis and what a user
// fixes, everything else at the library's defaults, and judged as the stream's points are.
#include "sweep/phase_space_run.h"

namespace phase_space {

struct LonePoint {
    Point point;
    const char* type;
};

// The lone model "F" of the point, given as a user gives it: its components and flash basis, its
// feed `z`, pressure and what the point gives (`value`) fixed, and the members that no row of its
// basis reads fixed where they stand; everything else at the library's defaults. None (with
// `why`) where the driver refuses a step.
std::unique_ptr<Sheet> BuildLone(const LonePoint& lone, double value, const std::vector<double>& z,
                                 std::string& why);

// The point solved on its lone model by its path and judged against its reference.
Outcome RunLone(const LonePoint& lone);

} // namespace phase_space
