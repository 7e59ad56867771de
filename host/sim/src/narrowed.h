#pragma once
// A root of a function of one variable within a bracket of a change of its sign.
#include <algorithm>
#include <cmath>
#include <functional>

namespace sim {

// A function searched for a root: false where it cannot be evaluated.
using Trial = std::function<bool(double, double&)>;

// The bracket [a, c] of a sign change of f narrowed by false position (Illinois) to `width`: a
// point where f cannot be evaluated gives way to the bracket's midpoint, and where that cannot be
// evaluated either the search ends. The end where |f| is the smaller: f's own values there, not
// the weights the halving gives them (across a step, as a pure component's vapour fraction takes
// at its boiling point, the halved weight of the far side would otherwise win); f there is put
// in `left` where given.
inline double Narrowed(const Trial& at, double a, double fa, double c, double fc, double width,
                       double* left = nullptr) {
    int kept = 0;            // the side kept unchanged, for the Illinois halving
    double ga = fa, gc = fc; // the weights of the ends in the false position
    while (std::fabs(c - a) > width) {
        double t = (a * gc - c * ga) / (gc - ga);
        double ft = 0.0;
        if (!at(t, ft)) {
            t = 0.5 * (a + c);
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

} // namespace sim
