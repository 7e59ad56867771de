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
// A value as the driver's messages print it.
std::string Number(double x);

} // namespace sim
