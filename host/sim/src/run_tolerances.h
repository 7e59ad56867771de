#pragma once
// The tolerances of a dynamic run, set where it starts and again after each switch from the values
// there. Each unknown's absolute tolerance is the relative tolerance times the larger of its
// magnitude then and its floor, a hundredth of its quantity's size (quantity_sizes.h): a density
// of 800 kg/m3 and a fraction of 0.02 beside it are each judged by their own magnitude, a value
// below its floor (a fraction at 0, a flow from rest) by the floor, and at the tightest relative
// tolerance a run takes (1e-13) no tolerance falls below ten times the rounding of a value of its
// quantity's size. An unknown that a switching function reads keeps its tolerance at the floor:
// its crossings lie where the rows put them however far it has come from where the stretch began.
// A tolerance the user gives, for every unknown or for one by its path, takes the place of the
// rule's.
#include "sim/dynamic.h"

#include <vector>

namespace sim {

// A floor's share of its quantity's size.
inline constexpr double kFloorShare = 1e-2;

struct RunTolerances {
    double relative = 0.0;
    std::vector<double> absolute; // per unknown
    // Per unknown, its tolerance at zero: the relative tolerance times its floor, or the absolute
    // tolerance given. The tolerance of a bound, beside the relative tolerance of the bound's size.
    std::vector<double> atZero;
    // Per switching function: the part of the band of its zero that does not scale with what it
    // compares, the largest tolerance at zero of the unknowns it reads.
    std::vector<double> functions;

    // The tolerances of the stretch that starts at the values y.
    void Set(const DaeSystem& system, double relativeTolerance, const double* y);
};

} // namespace sim
