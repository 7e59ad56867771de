/*
 * Holds the NRTL equation once, as a template over the number type, and gets derivatives by
 * running it on dual numbers instead of separate formulas. Plain doubles give the values, duals
 * nested two or three deep give the temperature derivatives, and single duals seeded on one
 * fraction at a time give the composition matrix. A change to the equation therefore reaches
 * values and derivatives together.
 */
#include "props/nrtl.h"

#include "props/dual.h"

namespace props {
namespace {

using D1 = Dual<double>;
using D2 = Dual<D1>;
using D3 = Dual<D2>;

// ln gamma_i = sum_j x_j tau_ji G_ji / sum_k x_k G_ki
//            + sum_j [x_j G_ij / sum_k x_k G_kj] (tau_ij - sum_m x_m tau_mj G_mj / sum_k x_k G_kj)
template <class S>
void evaluate(const ComponentSet& set, const S& tk, std::span<const S> x, std::span<S> out) {
    using std::exp;
    const std::size_t n = set.size();
    std::vector<S> tau(n * n), g(n * n), den(n), num(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            tau[i * n + j] = S(set.b(i, j)) / tk;
            g[i * n + j] = exp(S(-set.alpha(i, j)) * tau[i * n + j]);
        }
    }
    // These sums depend on j alone, so forming them once keeps the work at n^2. The fractions need
    // a positive total, or den is zero and the results are not finite.
    for (std::size_t j = 0; j < n; ++j) {
        S d(0.0), m(0.0);
        for (std::size_t k = 0; k < n; ++k) {
            d += x[k] * g[k * n + j];
            m += x[k] * tau[k * n + j] * g[k * n + j];
        }
        den[j] = d;
        num[j] = m / d;
    }
    // num[i] is already the equation's first sum. Results are written while x is still being read,
    // so out must not share storage with x.
    for (std::size_t i = 0; i < n; ++i) {
        S sum = num[i];
        for (std::size_t j = 0; j < n; ++j)
            sum += x[j] * g[i * n + j] / den[j] * (tau[i * n + j] - num[j]);
        out[i] = sum;
    }
}

} // namespace

void ln_gamma(const ComponentSet& set, double tk, std::span<const double> x,
              std::span<double> out) {
    evaluate<double>(set, tk, x, out);
}

LnGammaTemperature ln_gamma_temperature(const ComponentSet& set, double tk,
                                        std::span<const double> x, bool third) {
    const std::size_t n = set.size();
    if (third) {
        // T = tk + e1 + e2 + e3 with e_k^2 = 0: the e1 e2 e3 coefficient is the third derivative.
        std::vector<D3> xs(x.begin(), x.end()), out(n);
        const D2 t2(D1(tk, 1.0), D1(1.0, 0.0));
        evaluate<D3>(set, D3(t2, D2(D1(1.0, 0.0), D1(0.0, 0.0))), xs, out);
        LnGammaTemperature r{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n),
                             std::vector<double>(n)};
        for (std::size_t i = 0; i < n; ++i) {
            r.value[i] = out[i].v.v.v;
            r.dt[i] = out[i].v.v.d;
            r.dt2[i] = out[i].v.d.d;
            r.dt3[i] = out[i].d.d.d;
        }
        return r;
    }
    std::vector<D2> xs(x.begin(), x.end()), out(n);
    // T = tk + e1 + e2. For f = T^2 the e1 coefficient is 2 tk and the e1 e2 coefficient is 2: the
    // first and second derivatives, with no factor to divide out.
    evaluate<D2>(set, D2(D1(tk, 1.0), D1(1.0, 0.0)), xs, out);
    LnGammaTemperature r{
        std::vector<double>(n), std::vector<double>(n), std::vector<double>(n), {}};
    for (std::size_t i = 0; i < n; ++i) {
        r.value[i] = out[i].v.v;
        r.dt[i] = out[i].v.d;
        r.dt2[i] = out[i].d.d;
    }
    return r;
}

std::vector<double> ln_gamma_composition(const ComponentSet& set, double tk,
                                         std::span<const double> x) {
    const std::size_t n = set.size();
    std::vector<double> dx(n * n);
    std::vector<D1> xs(x.begin(), x.end()), out(n);
    for (std::size_t j = 0; j < n; ++j) {
        // The seed goes back to zero after the pass, or the next column would also hold the
        // derivative by this fraction.
        xs[j].d = 1.0;
        evaluate<D1>(set, D1(tk), xs, out);
        xs[j].d = 0.0;
        for (std::size_t i = 0; i < n; ++i) dx[i * n + j] = out[i].d;
    }
    return dx;
}

} // namespace props
