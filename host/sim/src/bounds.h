#pragma once
// The one place the driver reads bounds: each variable's and numeric parameter's current LOWER and
// UPPER, as its type and the assignments left them. A solve refuses a fixed value or a parameter
// outside them, moves a start inside them, and keeps every unknown within them at every step.
#include <cmath>
#include <string>

class RK_Containable;
class RK_VarParam;

namespace sim {

// The host's range of real values (the default bounds of its real variables and parameters).
// Beyond it a value is an input mistake or a diverging iteration, and squares of such values
// overflow.
inline constexpr double kRealRange = 1e20;

// Finite and within the range: a NaN fails the comparison.
inline bool Usable(double x) {
    return std::fabs(x) <= kRealRange;
}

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
// Whether x lies past a bound of `b` by no more than the rounding of a value of the bound's size
// (of 1 at least): the rows' root lies on the bound (a fraction of a component the feed lacks,
// which a Newton iteration leaves at -1e-20).
bool RoundingPast(double x, const Bounds& b);
// How far past a bound the iteration may take an unknown, relative to the bound: a model
// smoothed by a tolerance has its answer up to a fraction of that tolerance beyond a bound its
// exact form would hold (the smooth flash basis at its default tolerance of 1e-6 puts a pure free
// water at 1 + 2.5e-7 of water), and a bound held exactly would leave that answer out of reach.
// A bound at zero is a sign and is held exactly: routines refuse a negative moment or fraction,
// and the smooth rows keep their vanishing sides above zero. An unknown that a routine refuses past
// its declared bound is held within it (SparseSystem's declared bounds).
constexpr double kBoundSlack = 1e-6;
// `b` widened by the slack, and an upper bound of 1 (a fraction's or a factor's) by at least
// `unitSlack`.
Bounds Relaxed(const Bounds& b, double unitSlack = 0.0);
// How far past a bound of 1 the answer of `object` may lie: for an equilibrium model whose rows
// are smoothed by a tolerance (FLASHSMOOTHTOL), half that tolerance; otherwise 0. The smooth rows
// hold each phase's fraction times its factor at a quarter of the tolerance: where a phase
// vanishes beside another, its factor, its shortfall (at most 1) plus the other's factor less
// the other's composition's excess over 1 in the closure, each of those at most that quarter over
// one less it, reaches 1 plus half the tolerance (a light gas far above its dew point holds its
// liquid's factor at 1.0028 at a tolerance of 1e-2), and the composition of a phase of one
// component likewise, which the rows of the stream around the model carry on.
double SmoothingSlack(const RK_Containable& object);
// A value as the driver's messages print it.
std::string Number(double x);

} // namespace sim
