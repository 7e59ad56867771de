#pragma once
// The one place the driver reads bounds: each variable's and numeric parameter's current LOWER and
// UPPER, as its type and the assignments left them. A solve refuses a fixed value or a parameter
// outside them, moves a start inside them, and keeps every unknown within them at every step.
#include <string>

class RK_VarParam;

namespace sim {

struct Bounds {
    double lower;
    double upper;
};

// The bounds of a real variable or a numeric parameter; unbounded for anything else.
Bounds BoundsOf(const RK_VarParam& v);
// Where x lies against `b`: "below its lower bound L" or "above its upper bound U"; "" within
// them (and for a value that is not a number, which other checks name).
std::string Outside(double x, const Bounds& b);
// x, or the bound it passed.
double Inside(double x, const Bounds& b);
// How far past a bound the iteration may take an unknown, relative to the bound: a model
// smoothed by a tolerance has its answer up to a fraction of that tolerance beyond a bound its
// exact form would hold (the smooth flash basis at its default tolerance of 1e-6 puts a pure free
// water at 1 + 2.5e-7 of water), and a bound held exactly would leave that answer out of reach.
// A bound at zero is a sign and is held exactly: routines refuse a negative moment or fraction,
// and the smooth rows keep their vanishing sides above zero.
constexpr double kBoundSlack = 1e-6;
// `b` widened by the slack.
Bounds Relaxed(const Bounds& b);
// A value as the driver's messages print it.
std::string Number(double x);

} // namespace sim
