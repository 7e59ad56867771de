#pragma once
// A root of a function of one variable within a bracket of a change of its sign.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace sim {

// The first step out of a point where an unknown moves nothing, a share of the unknown's size (of
// 1 at least), and how often it is doubled (past 1e9 times that size).
inline constexpr double kFlatFirstStep = 1e-3;
inline constexpr int kFlatDoublings = 42;

// A function searched for a root: false where it cannot be evaluated.
using Trial = std::function<bool(double, double&)>;

// How many points a search places by false position before it halves its bracket: more than twice
// the most any search of the rows' own functions takes (88: a residual flat over decades of a
// concentration's logarithm, which the false position crosses a doubling step at a time; a step's
// crossing 39). A function whose values at the ends lie hundreds of decades apart would move the
// point as slowly for as many steps as it has decades.
inline constexpr int kFalsePositionPoints = 200;

// The bracket [a, c] of a sign change of f narrowed by false position (Illinois) to `width`; an end
// where f is 0 is the root. A point where f cannot be evaluated gives way to the bracket's
// midpoint, and where that cannot be evaluated either the search ends. The midpoint is taken too
// where the false position rounds onto an end or past it, whose value would tell nothing new or
// widen the bracket again (where f at one end is as good as nothing beside f at the other, as the
// tiny value of a comparison whose sides are equal, the search went round for ever), and after
// kFalsePositionPoints points. So every point lies strictly within the bracket, and the search ends
// within those points and the halvings that take the bracket to `width` (or to two neighbouring
// numbers), whatever values f takes. The end where |f| is the smaller: f's own values there, not
// the weights the halving gives them (across a step, as a pure component's vapour fraction takes
// at its boiling point, the halved weight of the far side would otherwise win); f there is put
// in `left` where given.
inline double Narrowed(const Trial& at, double a, double fa, double c, double fc, double width,
                       double* left = nullptr) {
    const auto inside = [&](double t) { return std::min(a, c) < t && t < std::max(a, c); };
    if (fa == 0.0 || fc == 0.0) {
        if (left) *left = 0.0;
        return fa == 0.0 ? a : c;
    }
    int kept = 0;            // the side kept unchanged, for the Illinois halving
    double ga = fa, gc = fc; // the weights of the ends in the false position
    for (int points = 0; std::fabs(c - a) > width; ++points) {
        const double middle = 0.5 * (a + c);
        if (!inside(middle)) break;
        double t = (a * gc - c * ga) / (gc - ga);
        if (points >= kFalsePositionPoints || !inside(t)) {
            t = middle;
            kept = 0;
        }
        double ft = 0.0;
        if (!at(t, ft)) {
            if (t == middle) break;
            t = middle;
            kept = 0;
            if (!at(t, ft)) break;
        }
        if (ft == 0.0) {
            if (left) *left = 0.0;
            return t;
        }
        if ((ft > 0) == (fc > 0)) {
            c = t;
            fc = gc = ft;
            if (kept == -1) ga *= 0.5;
            kept = -1;
        } else {
            a = t;
            fa = ga = ft;
            if (kept == 1) gc *= 0.5;
            kept = 1;
        }
    }
    if (left) *left = std::min(std::fabs(fa), std::fabs(fc));
    return std::fabs(fa) < std::fabs(fc) ? a : c;
}

// A root of f between x > 0 (f(x) = fx) and `end` below it (0 or more), searched in the logarithm
// of f's variable, where a law of powers of it changes alike in every decade, however many decades
// its root lies from x (a concentration of 1e-27 floored at 1e-35, found from 1e-3): the steps of
// the variable itself go a share of the way at a time, and leave a residual whose change is lost in
// its rounding. Points ever further down (ln x less 1, 2, 4, ... down to the smallest normal double
// or `end`) until f changes sign, then the bracket narrowed in ln t to `width`. None where f keeps
// its sign or cannot be evaluated before it changes.
inline std::optional<double> RootInLogarithm(const Trial& f, double x, double fx, double end,
                                             double width) {
    const Trial at = [&f](double u, double& value) { return f(std::exp(u), value); };
    const double last = std::log(std::max(end, std::numeric_limits<double>::min()));
    double a = std::log(x), fa = fx;
    for (double step = 1.0; a > last && fa != 0.0; step *= 2.0) {
        const double c = std::max(a - step, last);
        double fc = 0.0;
        if (!at(c, fc)) return std::nullopt;
        if (fc == 0.0 || (fc > 0.0) != (fa > 0.0))
            return fc == 0.0 ? std::exp(c) : std::exp(Narrowed(at, c, fc, a, fa, width));
        a = c;
        fa = fc;
    }
    return std::nullopt;
}

} // namespace sim
