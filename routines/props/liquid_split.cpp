#include "props/liquid_split.h"

#include "props/flash_support.h"
#include "props/nrtl.h"
#include "props/root_finding.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace props::flash {
namespace {

double objective(std::span<const double> z, std::span<const double> k, std::span<const double> r,
                 Fractions f) {
    double q = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
        q -= z[i] * std::log(1.0 + f.vapour * (k[i] - 1.0) + f.liquid2 * (r[i] - 1.0));
    return q;
}

bool inside(Fractions f) {
    return f.vapour > 0.0 && f.liquid2 > 0.0 && f.vapour + f.liquid2 < 1.0;
}

// The objective's gradient (negated: g1 along the vapour, g2 along the second liquid), the size
// of its terms, and its Hessian.
struct Slopes {
    double g1 = 0.0, g2 = 0.0, scale = 0.0, h11 = 0.0, h12 = 0.0, h22 = 0.0;
};

Slopes slopes(std::span<const double> z, std::span<const double> k, std::span<const double> r,
              Fractions f) {
    Slopes s;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const double a = k[i] - 1.0, b = r[i] - 1.0;
        const double d = 1.0 + f.vapour * a + f.liquid2 * b;
        s.g1 += z[i] * a / d;
        s.g2 += z[i] * b / d;
        s.scale += z[i] * (std::abs(a) + std::abs(b)) / d;
        s.h11 += z[i] * a * a / (d * d);
        s.h12 += z[i] * a * b / (d * d);
        s.h22 += z[i] * b * b / (d * d);
    }
    return s;
}

// A point with its objective.
struct Scored {
    Fractions f;
    double q;
};

// Damped Newton on the stationary point, kept strictly inside; empty when the minimum is not
// inside. The gradient is judged against the size of its terms, which large K-values make large.
std::optional<Scored> interior_minimum(std::span<const double> z, std::span<const double> k,
                                       std::span<const double> r, Fractions f) {
    double gradient = 0.0, scale = 0.0;
    double q = objective(z, k, r, f);
    for (int iter = 0; iter < 200; ++iter) {
        const auto [g1, g2, scaled, h11, h12, h22] = slopes(z, k, r, f);
        scale = scaled;
        gradient = std::abs(g1) + std::abs(g2);
        if (gradient <= 1e-15 * scale) return Scored{f, q};
        const double det = h11 * h22 - h12 * h12;
        if (!(det > 0.0)) return std::nullopt;
        const double dv = (h22 * g1 - h12 * g2) / det, dl = (h11 * g2 - h12 * g1) / det;
        double step = 1.0;
        bool moved = false;
        for (int cut = 0; cut < 60 && !moved; ++cut, step *= 0.5) {
            const Fractions next{f.vapour + step * dv, f.liquid2 + step * dl};
            // A step too small to move f leaves nothing to gain by cutting it further.
            if (next.vapour == f.vapour && next.liquid2 == f.liquid2) break;
            if (!inside(next)) continue;
            const double qn = objective(z, k, r, next);
            // Near the minimum Q changes by less than its rounding, and only the gradient still
            // tells a better point.
            const Slopes at = slopes(z, k, r, next);
            if (qn <= q || std::abs(at.g1) + std::abs(at.g2) < gradient) {
                f = next;
                q = qn;
                moved = true;
            }
        }
        if (!moved) break;
    }
    if (gradient <= 1e-11 * scale) return Scored{f, q};
    return std::nullopt;
}

// Whether f, inside one edge of the triangle of fractions and a minimum along it, rises into the
// triangle: then, the objective being convex, it is the minimum and no interior point can be.
// Rounding-level slopes count as level, so that the interior search decides those.
bool edge_minimum(std::span<const double> z, std::span<const double> k, std::span<const double> r,
                  Fractions f) {
    const Slopes g = slopes(z, k, r, f);
    const double g1 = g.g1, g2 = g.g2, scale = g.scale;
    const double level = 1e-9 * scale, rising = 1e-6 * scale;
    const double liquid1 = 1.0 - f.vapour - f.liquid2;
    if (f.liquid2 == 0.0 && f.vapour > 0.0 && f.vapour < 1.0)
        return std::abs(g1) <= level && -g2 > rising;
    if (f.vapour == 0.0 && f.liquid2 > 0.0 && f.liquid2 < 1.0)
        return std::abs(g2) <= level && -g1 > rising;
    if (liquid1 == 0.0 && f.vapour > 0.0 && f.liquid2 > 0.0)
        return std::abs(g1 - g2) <= level && g1 + g2 > rising;
    return false;
}

} // namespace

Fractions three_phase_fractions(std::span<const double> z, std::span<const double> k,
                                std::span<const double> r, Fractions start) {
    const std::size_t n = z.size();
    std::vector<double> ratio(n);
    for (std::size_t i = 0; i < n; ++i) ratio[i] = r[i] / k[i];
    // Without the first liquid its fraction, 1 - vapour - liquid2, is to be exactly zero.
    const double vapour_without_l1 = 1.0 - rachford_rice(z, ratio);
    const std::array<Fractions, 3> edges{Fractions{rachford_rice(z, k), 0.0},
                                         Fractions{0.0, rachford_rice(z, r)},
                                         Fractions{vapour_without_l1, 1.0 - vapour_without_l1}};
    Scored best{edges[0], objective(z, k, r, edges[0])};
    for (std::size_t e = 1; e < edges.size(); ++e) {
        const double q = objective(z, k, r, edges[e]);
        if (q < best.q) best = Scored{edges[e], q};
    }
    if (edge_minimum(z, k, r, best.f)) return best.f;
    for (const Fractions from : {start, Fractions{1.0 / 3.0, 1.0 / 3.0}}) {
        if (!inside(from)) continue;
        const auto in = interior_minimum(z, k, r, from);
        if (in && in->q <= best.q) return in->f;
    }
    return best.f;
}

std::optional<std::vector<double>> unstable_liquid(const ComponentSet& set, double t,
                                                   std::span<const double> x) {
    const std::size_t n = set.size();
    const double tk = to_kelvin(t);
    const std::vector<double> xs = normalised(x);
    std::vector<double> d(n), lng(n), w(n), big(n);
    ln_gamma(set, tk, xs, d);
    for (std::size_t i = 0; i < n; ++i) d[i] += std::log(xs[i]);
    double best_sum = 1.0 + 1e-8;
    std::optional<std::vector<double>> best;
    for (std::size_t j = 0; j < n; ++j) {
        std::fill(w.begin(), w.end(), 1e-6);
        w[j] = 1.0;
        double sum = 0.0;
        for (int iter = 0; iter < kMaxIterations; ++iter) {
            ln_gamma(set, tk, w, lng);
            sum = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                big[i] = std::exp(d[i] - lng[i]);
                sum += big[i];
            }
            double change = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                change = std::max(change, std::abs(big[i] / sum - w[i]));
                w[i] = big[i] / sum;
            }
            if (change < 1e-13) break;
        }
        double distance = 0.0;
        for (std::size_t i = 0; i < n; ++i) distance = std::max(distance, std::abs(w[i] - xs[i]));
        if (sum > best_sum && distance > 1e-4) {
            best_sum = sum;
            best = w;
        }
    }
    return best;
}

} // namespace props::flash
