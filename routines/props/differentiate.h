#pragma once

#include "props/dual.h"
#include "props/phase_properties.h"

#include <span>
#include <vector>

// Exact first derivatives of a property written once over its scalar type: the function is run
// with plain doubles for the value and once more with dual numbers per input direction (T, P and
// each composition element).
namespace props {

inline double value_of(double v) {
    return v;
}
inline double value_of(const Dual<double>& v) {
    return v.v;
}

// A quantity known as a value and its slope in T (K), carried along T's direction.
inline double along_t(double value, double, double) {
    return value;
}
inline Dual<double> along_t(double value, double slope, const Dual<double>& tk) {
    return {value, slope * tk.d};
}

template <class F>
ScalarProperty scalar_with_derivatives(F f, double t, double p, std::span<const double> x) {
    using D = Dual<double>;
    ScalarProperty out;
    out.value = f(t, p, std::vector<double>(x.begin(), x.end()));
    const std::size_t n = x.size();
    out.dx.resize(n);
    for (std::size_t dir = 0; dir < n + 2; ++dir) {
        std::vector<D> xd(n);
        for (std::size_t j = 0; j < n; ++j) xd[j] = D(x[j], dir == j + 2 ? 1.0 : 0.0);
        const double d = f(D(t, dir == 0 ? 1.0 : 0.0), D(p, dir == 1 ? 1.0 : 0.0), xd).d;
        (dir == 0 ? out.dt : dir == 1 ? out.dp : out.dx[dir - 2]) = d;
    }
    return out;
}

template <class F>
VectorProperty vector_with_derivatives(F f, double t, double p, std::span<const double> x) {
    using D = Dual<double>;
    VectorProperty out;
    out.value = f(t, p, std::vector<double>(x.begin(), x.end()));
    const std::size_t n = x.size(), m = out.value.size();
    out.dt.resize(m);
    out.dp.resize(m);
    out.dx.resize(m * n);
    for (std::size_t dir = 0; dir < n + 2; ++dir) {
        std::vector<D> xd(n);
        for (std::size_t j = 0; j < n; ++j) xd[j] = D(x[j], dir == j + 2 ? 1.0 : 0.0);
        const std::vector<D> v = f(D(t, dir == 0 ? 1.0 : 0.0), D(p, dir == 1 ? 1.0 : 0.0), xd);
        for (std::size_t i = 0; i < m; ++i)
            (dir == 0 ? out.dt[i] : dir == 1 ? out.dp[i] : out.dx[i * n + dir - 2]) = v[i].d;
    }
    return out;
}

} // namespace props
