/*
 * Finds roots of scalar functions by bracketing a sign change and then shrinking the bracket.
 * find_root widens its search from a starting guess and hands the first bracket to brent, while
 * rachford_rice relies on its function being monotonic and uses decreasing_root instead.
 */
#include "props/root_finding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace props {
namespace {

// On entry f must change sign between a and b, or be zero at one of them. In the loop b is the
// best estimate, a the previous one, and c keeps the root between itself and b.
double brent(const std::function<double(double)>& f, double a, double b, double fa, double fb,
             double xtol) {
    double c = a, fc = fa, d = b - a, e = d;
    for (int iter = 0; iter < 200; ++iter) {
        if ((fb > 0.0) == (fc > 0.0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // Swaps so that b has the smaller residual; a then equals c, which leads to the linear
        // interpolation below.
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2.0 * 1e-16 * std::abs(b) + 0.5 * xtol;
        const double m = 0.5 * (c - b);
        if (std::abs(m) <= tol || fb == 0.0) return b;
        if (std::abs(e) >= tol && std::abs(fa) > std::abs(fb)) {
            const double s = fb / fa;
            double p, q;
            // Two distinct points allow only a secant step; three allow inverse quadratic
            // interpolation.
            if (a == c) {
                p = 2.0 * m * s;
                q = 1.0 - s;
            } else {
                const double r = fb / fc, t = fa / fc;
                p = s * (2.0 * m * t * (t - r) - (b - a) * (r - 1.0));
                q = (t - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            p = std::abs(p);
            // Interpolation is accepted only if it stays within about three quarters of the way to
            // c and is less than half the step before last; otherwise the interval is bisected.
            if (2.0 * p < std::min(3.0 * m * q - std::abs(tol * q), std::abs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m;
                e = m;
            }
        } else {
            d = m;
            e = m;
        }
        a = b;
        fa = fb;
        // Moves by at least tol, so that tiny interpolated steps cannot stall the search.
        b += std::abs(d) > tol ? d : (m > 0.0 ? tol : -tol);
        fb = f(b);
    }
    return b;
}

} // namespace

std::optional<double> find_root(const std::function<double(double)>& f, double start, double step,
                                double lo, double hi, double xtol) {
    double a = std::clamp(start, lo, hi);
    double fa = f(a);
    if (fa == 0.0) return a;
    // Walk both ways at once so that the direction need not be known.
    double up = a, fup = fa, down = a, fdown = fa;
    // From start 10 with step 1 the points tried are 11, 9, 13, 7, 17, 3. Upwards goes first, so
    // it wins when both directions would bracket a root in the same round.
    for (int iter = 0; iter < 60; ++iter, step *= 2.0) {
        if (up < hi) {
            const double next = std::min(up + step, hi);
            const double fnext = f(next);
            if ((fnext > 0.0) != (fup > 0.0) || fnext == 0.0)
                return brent(f, up, next, fup, fnext, xtol);
            up = next;
            fup = fnext;
        }
        if (down > lo) {
            const double next = std::max(down - step, lo);
            const double fnext = f(next);
            if ((fnext > 0.0) != (fdown > 0.0) || fnext == 0.0)
                return brent(f, next, down, fnext, fdown, xtol);
            down = next;
            fdown = fnext;
        }
        if (up >= hi && down <= lo) break;
    }
    return std::nullopt;
}

// With non-negative z no slope term is positive, as decreasing_root requires. For z = {0.5, 0.5}
// and K = {2, 0.5} the terms at 0.5 are 1/3 and -1/3, so the first evaluation returns 0.5. k must
// be at least as long as z.
double rachford_rice(std::span<const double> z, std::span<const double> k) {
    return decreasing_root(
        [&](double beta) {
            double sum = 0.0, slope = 0.0;
            for (std::size_t i = 0; i < z.size(); ++i) {
                const double km1 = k[i] - 1.0;
                const double den = 1.0 + beta * km1;
                sum += z[i] * km1 / den;
                slope -= z[i] * km1 * km1 / (den * den);
            }
            return std::pair{sum, slope};
        },
        0.0, 1.0, 0.5);
}

} // namespace props
