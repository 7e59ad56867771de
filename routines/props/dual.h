#pragma once

#include <cmath>

namespace props {

// Forward-mode dual number: a value and its derivative along one direction. Nesting
// (Dual<Dual<double>>) carries second derivatives. The activity model is written once over a
// scalar type and differentiated exactly through it.
template <class T> struct Dual {
    T v{};
    T d{};

    Dual() = default;
    Dual(double c) : v(c), d(0.0) {}
    Dual(T value, T derivative) : v(value), d(derivative) {}

    friend Dual operator+(const Dual& a, const Dual& b) { return {a.v + b.v, a.d + b.d}; }
    friend Dual operator-(const Dual& a, const Dual& b) { return {a.v - b.v, a.d - b.d}; }
    friend Dual operator*(const Dual& a, const Dual& b) {
        return {a.v * b.v, a.d * b.v + a.v * b.d};
    }
    friend Dual operator/(const Dual& a, const Dual& b) {
        const T q = a.v / b.v;
        return {q, (a.d - q * b.d) / b.v};
    }
    Dual& operator+=(const Dual& b) { return *this = *this + b; }
    friend Dual operator-(const Dual& a) { return {-a.v, -a.d}; }
    friend Dual log(const Dual& a) {
        using std::log;
        return {log(a.v), a.d / a.v};
    }
    friend Dual sqrt(const Dual& a) {
        using std::sqrt;
        const T s = sqrt(a.v);
        return {s, a.d / (2.0 * s)};
    }
    friend Dual pow(const Dual& a, double e) {
        using std::pow;
        const T p = pow(a.v, e - 1.0);
        return {p * a.v, e * p * a.d};
    }
    friend Dual exp(const Dual& a) {
        using std::exp;
        const T e = exp(a.v);
        return {e, e * a.d};
    }
};

} // namespace props
