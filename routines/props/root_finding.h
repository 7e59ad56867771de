#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <tuple>

namespace props {

// A root of f in [lo, hi], searched outwards from start in steps that double, then closed in by
// Brent's method (R.P. Brent, "Algorithms for Minimization without Derivatives", 1973, ch. 4)
// to within xtol. Empty when no sign change is found in [lo, hi].
std::optional<double> find_root(const std::function<double(double)>& f, double start, double step,
                                double lo, double hi, double xtol);

// The root in [lo, hi] of f, non-increasing there, f(u) giving its value and slope as a pair:
// lo where f(lo) <= 0, hi where f(hi) >= 0. The search evaluates start (the middle where start
// lies outside) and then only the end on the root's side, so that a start at an end or at the
// root costs one evaluation; Newton's steps follow, bisection where one leaves the bracket,
// until a step moves by 1e-15 at most.
template <class F> double decreasing_root(const F& f, double lo, double hi, double start) {
    if (!(hi > lo)) return lo;
    double x = start >= lo && start <= hi ? start : 0.5 * (lo + hi);
    double v = 0.0, slope = 0.0;
    std::tie(v, slope) = f(x);
    if (v == 0.0) return x;
    if (v > 0.0) {
        if (x == hi || f(hi).first >= 0.0) return hi;
        lo = x;
    } else {
        if (x == lo || f(lo).first <= 0.0) return lo;
        hi = x;
    }
    for (int iter = 0; iter < 200; ++iter) {
        double next = x - v / slope;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (std::abs(next - x) <= 1e-15 || hi - lo <= 1e-15) return next;
        x = next;
        std::tie(v, slope) = f(x);
        if (v == 0.0) return x;
        (v > 0.0 ? lo : hi) = x;
    }
    return x;
}

// The vapour fraction beta in [0, 1] at which sum z_i (K_i - 1) / (1 + beta (K_i - 1)) = 0
// (H.H. Rachford, J.D. Rice, J. Petrol. Technol. 4 (1952) 19), 0 or 1 when the root lies
// outside.
double rachford_rice(std::span<const double> z, std::span<const double> k);

} // namespace props
