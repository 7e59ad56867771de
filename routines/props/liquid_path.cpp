#include "props/liquid_path.h"

#include "props/flash_support.h"
#include "props/phase_properties.h"

#include <algorithm>
#include <cmath>

namespace props::flash {
namespace {

// The unknowns are ln x_i of the components present, T and vf; the rows are
// ln x_i - ln(z_i / (1 + vf (K_i - 1))), sum x - 1 and the one of what is fixed: T or vf less
// its value, or the enthalpy vf hv(K x) + (1 - vf) hl(x) less its value.
struct Rows {
    const ComponentSet& set;
    double p;
    Fixed fixed;
    const std::vector<double>& z;
    std::vector<std::size_t> present;

    std::vector<double> liquid(const std::vector<double>& u) const {
        std::vector<double> x(z.size(), 0.0);
        for (std::size_t k = 0; k < present.size(); ++k) x[present[k]] = std::exp(u[k]);
        return x;
    }

    double fixed_row(const std::vector<double>& u, const std::vector<double>& x,
                     const std::vector<double>& lnk) const {
        const double t = u[present.size()], vf = u.back();
        switch (fixed.kind) {
        case Fixed::Kind::kTemperature:
            return t - fixed.value;
        case Fixed::Kind::kVapourFraction:
            return vf - fixed.value;
        case Fixed::Kind::kEnthalpy:
            break;
        }
        std::vector<double> y(z.size(), 0.0);
        for (std::size_t i : present) y[i] = std::exp(std::log(x[i]) + lnk[i]);
        return vf * vapour_enthalpy(set, t, p, y).value +
               (1.0 - vf) * liquid_enthalpy(set, t, p, x).value - fixed.value;
    }

    std::vector<double> operator()(const std::vector<double>& u) const {
        const std::vector<double> x = liquid(u);
        std::vector<double> lnk(z.size()), w(z.size());
        ln_k_values(set, u[present.size()], p, x, lnk);
        ln_liquid_weights(z, u.back(), lnk, w);
        std::vector<double> r(u.size());
        double sum = 0.0;
        for (std::size_t k = 0; k < present.size(); ++k) {
            r[k] = u[k] - w[present[k]];
            sum += x[present[k]];
        }
        r[present.size()] = sum - 1.0;
        r.back() = fixed_row(u, x, lnk);
        return r;
    }
};

// Solves a x = b in place by Gaussian elimination with partial pivoting; false when singular.
bool solve_dense(std::vector<std::vector<double>>& a, std::vector<double>& b) {
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
        if (!(std::abs(a[pivot][c]) > 0.0)) return false;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (std::size_t c = n; c-- > 0;) {
        for (std::size_t k = c + 1; k < n; ++k) b[c] -= a[c][k] * b[k];
        b[c] /= a[c][c];
    }
    return true;
}

constexpr int kNewtonIterations = 30;
constexpr double kNewtonTolerance = 1e-13;
// The largest change of ln x, of T and of the vapour fraction in one Newton step.
constexpr double kLargestLnStep = 0.5, kLargestTStep = 5.0, kLargestVfStep = 0.1;

// Newton's method on the rows from u, with a Jacobian by forward differences; u holds the root.
bool newton(const Rows& rows, std::vector<double>& u) {
    const std::size_t n = u.size();
    for (int iter = 0; iter < kNewtonIterations; ++iter) {
        std::vector<double> r = rows(u);
        double size = 0.0;
        for (double v : r) size = std::max(size, std::abs(v));
        if (!std::isfinite(size)) return false;
        if (size <= kNewtonTolerance) return true;
        std::vector<std::vector<double>> jac(n, std::vector<double>(n));
        for (std::size_t c = 0; c < n; ++c) {
            std::vector<double> shifted = u;
            const double h = 1e-7 * std::max(1.0, std::abs(u[c]));
            shifted[c] += h;
            const std::vector<double> rs = rows(shifted);
            for (std::size_t k = 0; k < n; ++k) jac[k][c] = (rs[k] - r[k]) / h;
        }
        for (double& v : r) v = -v;
        if (!solve_dense(jac, r)) return false;
        double scale = 1.0;
        for (std::size_t c = 0; c < n; ++c) {
            const double largest = c + 1 == n   ? kLargestVfStep
                                   : c + 2 == n ? kLargestTStep
                                                : kLargestLnStep;
            if (std::abs(r[c]) > largest) scale = std::min(scale, largest / std::abs(r[c]));
        }
        for (std::size_t c = 0; c < n; ++c) u[c] += scale * r[c];
    }
    return false;
}

// The steps in the vapour fraction: the first and largest, and the smallest before the states
// are taken to turn back.
constexpr double kFirstStep = 0.02, kLargestStep = 0.05, kSmallestStep = 1e-6;

} // namespace

std::optional<LiquidState> close_liquid(const ComponentSet& set, double p,
                                        const std::vector<double>& z, const LiquidState& from,
                                        Fixed fixed) {
    if (from.x.size() != z.size()) return std::nullopt;
    Rows rows{set, p, fixed, z, {}};
    std::vector<double> u;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (!(z[i] > 0.0)) continue;
        if (!(from.x[i] > 0.0)) return std::nullopt;
        rows.present.push_back(i);
        u.push_back(std::log(from.x[i]));
    }
    // What is fixed starts at its value: at a vapour fraction of 0 the rows do not read T.
    u.push_back(fixed.kind == Fixed::Kind::kTemperature ? fixed.value : from.t);
    u.push_back(fixed.kind == Fixed::Kind::kVapourFraction ? fixed.value : from.vf);
    if (!newton(rows, u)) return std::nullopt;
    return LiquidState{u[rows.present.size()], u.back(), rows.liquid(u)};
}

std::optional<LiquidState> follow_liquid(const ComponentSet& set, double p,
                                         const std::vector<double>& z, const LiquidState& from,
                                         double vf, const StopAt& stop) {
    LiquidState at = from;
    const double direction = vf > at.vf ? 1.0 : -1.0;
    double step = kFirstStep;
    while (at.vf != vf) {
        const double next = std::abs(vf - at.vf) <= step ? vf : at.vf + direction * step;
        if (auto s = close_liquid(set, p, z, at, {Fixed::Kind::kVapourFraction, next})) {
            s->vf = next;
            if (stop && stop(at, *s)) return s;
            at = *s;
            step = std::min(2.0 * step, kLargestStep);
        } else if ((step /= 2.0) < kSmallestStep) {
            return std::nullopt;
        }
    }
    return at;
}

} // namespace props::flash
