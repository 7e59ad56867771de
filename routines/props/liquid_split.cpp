#include "props/liquid_split.h"

#include "props/flash_support.h"
#include "props/nrtl.h"
#include "props/root_finding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace props::flash {
namespace {

// The objective's slopes at f, negated (g1 along the vapour, g2 along the second liquid), and
// their derivatives.
struct Slopes {
    double g1 = 0.0, g2 = 0.0, h11 = 0.0, h12 = 0.0, h22 = 0.0;
};

Slopes slopes(std::span<const double> z, std::span<const double> k, std::span<const double> r,
              Fractions f) {
    Slopes s;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const double a = k[i] - 1.0, b = r[i] - 1.0;
        const double d = 1.0 + f.vapour * a + f.liquid2 * b;
        s.g1 += z[i] * a / d;
        s.g2 += z[i] * b / d;
        s.h11 += z[i] * a * a / (d * d);
        s.h12 += z[i] * a * b / (d * d);
        s.h22 += z[i] * b * b / (d * d);
    }
    return s;
}

// h11 h22 - h12^2 at f, summed over pairs of components so that it keeps its digits where the
// two directions nearly coincide (water far more volatile than the rest and far more soluble in
// the second liquid), and the subtraction would leave none.
double curvature_determinant(std::span<const double> z, std::span<const double> k,
                             std::span<const double> r, Fractions f) {
    const auto term = [&](std::size_t i) {
        const double a = k[i] - 1.0, b = r[i] - 1.0;
        const double d = 1.0 + f.vapour * a + f.liquid2 * b;
        return std::array<double, 3>{a, b, z[i] / (d * d)};
    };
    double det = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const auto [ai, bi, wi] = term(i);
        for (std::size_t j = 0; j < i; ++j) {
            const auto [aj, bj, wj] = term(j);
            const double cross = ai * bj - aj * bi;
            det += wi * wj * cross * cross;
        }
    }
    return det;
}

// The second liquid's fraction that minimises the objective at vapour fraction vf, over
// [0, 1 - vf], searched from start.
double second_liquid_at(std::span<const double> z, std::span<const double> k,
                        std::span<const double> r, double vf, double start) {
    return decreasing_root(
        [&](double l) {
            const Slopes s = slopes(z, k, r, Fractions{vf, l});
            return std::pair{s.g2, -s.h22};
        },
        0.0, 1.0 - vf, start);
}

} // namespace

Fractions three_phase_fractions(std::span<const double> z, std::span<const double> k,
                                std::span<const double> r, Fractions start) {
    // The objective minimised over the second liquid at each vapour fraction is convex in the
    // vapour fraction, so its slope, negated, falls as the vapour grows: where it is not positive
    // without vapour there is none, where it is not negative with vapour alone that is all, and
    // between, the minimum stands where it is zero. With the second liquid's minimum inside its
    // range that slope is g1, its derivative -(h11 - h12^2 / h22); with no second liquid, g1 and
    // -h11; where the second liquid takes all but the vapour (no first liquid), g1 - g2 along
    // that edge.
    double liquid2 = start.liquid2;
    const double vapour = decreasing_root(
        [&](double vf) {
            liquid2 = second_liquid_at(z, k, r, vf, liquid2);
            const Fractions f{vf, liquid2};
            const Slopes s = slopes(z, k, r, f);
            if (liquid2 == 1.0 - vf && s.g2 > 0.0)
                return std::pair{s.g1 - s.g2, -(s.h11 - 2.0 * s.h12 + s.h22)};
            return std::pair{s.g1,
                             liquid2 > 0.0 ? -curvature_determinant(z, k, r, f) / s.h22 : -s.h11};
        },
        0.0, 1.0, start.vapour);
    return {vapour, second_liquid_at(z, k, r, vapour, liquid2)};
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
