#pragma once
// The tolerances of a dynamic run, set where it starts and again after each switch from the values
// there. Each unknown's absolute tolerance is the larger of the relative tolerance times its
// magnitude then and its tolerance at zero. A state's tolerance at zero is the relative tolerance
// times a hundredth of its quantity's size (quantity_sizes.h): a state that starts from rest (a
// flow's total from 0) is judged by that floor until it has grown. An algebraic variable's is the
// rounding of a value of its quantity's size (1e-15 of it), or twice the rounding the rows hold it
// to there where that is larger: a trace of 1e-9 beside a density of 800 kg/m3 is held to its own
// share of itself, and no tolerance asks for more than the rows can hold (a temperature found from
// an enthalpy held to 1e-13 of itself stands to some 1e-10 K). An unknown a switching function
// reads takes its tolerance at zero: its crossings lie where the rows put them however far it has
// come from where the stretch began. A tolerance the user gives, for every unknown or for one by
// its path, takes the place of the rule's.
#include "sim/dynamic.h"

#include <vector>

namespace sim {

// A state's floor, as a share of its quantity's size; the rounding of a value of that size, a few
// roundings of one double.
inline constexpr double kStateFloorShare = 1e-2, kRoundingShare = 1e-15;
// How far above the rounding the rows hold an algebraic variable to its tolerance at zero stands.
inline constexpr double kAboveRounding = 2.0;

struct RunTolerances {
    double relative = 0.0;
    std::vector<double> absolute; // per unknown
    // Per unknown, its tolerance at zero: a state's the relative tolerance times its floor, an
    // algebraic variable's the rounding of a value of its quantity's size or twice the rounding
    // the rows hold it to; or the absolute tolerance given.
    std::vector<double> atZero;
    // Per unknown, how far past a bound at zero the integrator may hold it, beside the relative
    // tolerance of the bound's size: its tolerance at zero, and at least a state's floor times the
    // relative tolerance (the rows hold a fraction of a component the feed lacks a rounding past
    // 0, and their slopes carry the rounding of other rows into it).
    std::vector<double> slack;
    // Per switching function: the part of the band of its zero that does not scale with what it
    // compares, the largest tolerance at zero of the unknowns it reads.
    std::vector<double> functions;

    // The tolerances of the stretch that starts at the values y, where the rows hold each
    // unknown to `rounding` (AlgebraicRounding; empty: exactly).
    void Set(const DaeSystem& system, double relativeTolerance, const double* y,
             const std::vector<double>& rounding);
};

} // namespace sim
