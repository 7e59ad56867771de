/*
 * Computes reference volumes and areas of vessel parts by quadrature and in closed form. Integral
 * cuts a range where the integrand has a kink or jump and sums TanhSinh over the pieces.
 * HeadProfile's constructor derives the two arcs of a head once; Volume and WettedArea integrate
 * over them, while FullVolume and FullArea use no quadrature and so give a separate check.
 */
#include "vessel_references.h"

#include <algorithm>
#include <cmath>

namespace routines_test {
namespace {

// Tanh-sinh on [a, b]: nodes x = m + h tanh(pi/2 sinh t), step 1/64 in t up to |t| = 3.5, where
// the weights fall below the doubles' resolution.
double TanhSinh(const std::function<double(double)>& f, double a, double b) {
    const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
    if (half <= 0.0) return 0.0;
    constexpr double step = 1.0 / 64.0;
    double sum = 0.0;
    for (int k = -224; k <= 224; ++k) {
        const double t = k * step;
        const double u = kPi / 2.0 * std::sinh(t);
        const double x = std::tanh(u);
        const double w = kPi / 2.0 * std::cosh(t) / (std::cosh(u) * std::cosh(u));
        const double p = mid + half * x;
        // Nodes that round onto an end are dropped, so f is never evaluated at a or b itself.
        if (p <= a || p >= b) continue;
        sum += w * f(p);
    }
    return sum * step * half;
}

} // namespace

// Needs a <= b, since sorting loses the sign of a reversed range. Splits on or outside the ends
// are ignored; repeated ones make empty pieces worth 0.
double Integral(const std::function<double(double)>& f, double a, double b,
                std::vector<double> splits) {
    std::vector<double> points = {a};
    for (double s : splits)
        if (s > a && s < b) points.push_back(s);
    points.push_back(b);
    std::sort(points.begin(), points.end());
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        total += TanhSinh(f, points[i], points[i + 1]);
    return total;
}

// h must lie in [0, 2r] for acos to be defined; 0 gives 0 and 2r gives pi r^2.
double SegmentAreaFromBottom(double r, double h) {
    return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2.0 * r * h - h * h);
}

// The knuckle's centre (0, m_a) and the crown's (m_xs, 0) lie m_rc - m_rk apart, so the arcs meet
// smoothly at (m_x1, m_r1); the crown must exceed the knuckle. Radius 1.5 with 1.0 and 0.06 gives
// m_a = 1.32, m_xs = -2.492, m_x1 = 0.159, m_r1 = 1.404.
HeadProfile::HeadProfile(double radius, double crown, double knuckle)
    : m_radius(radius), m_rc(2.0 * radius * crown), m_rk(2.0 * radius * knuckle),
      m_a(radius - m_rk),
      m_xs(-std::sqrt(std::max(0.0, (m_rc - m_rk) * (m_rc - m_rk) - m_a * m_a))),
      m_x1(m_rk * -m_xs / (m_rc - m_rk)),
      m_r1(m_a + std::sqrt(std::max(0.0, m_rk * m_rk - m_x1 * m_x1))) {}

double HeadProfile::Radius(double x) const {
    if (x <= m_x1) return m_a + std::sqrt(std::max(0.0, m_rk * m_rk - x * x));
    return std::sqrt(std::max(0.0, m_rc * m_rc - (x - m_xs) * (x - m_xs)));
}

double HeadProfile::ExtentAt(double rho) const {
    if (rho >= m_r1) return std::sqrt(std::max(0.0, m_rk * m_rk - (rho - m_a) * (rho - m_a)));
    return m_xs + std::sqrt(m_rc * m_rc - rho * rho);
}

double HeadProfile::FullVolume() const {
    const double x1 = m_x1, rk = m_rk, a = m_a;
    const double knuckle =
        kPi * ((a * a + rk * rk) * x1 - x1 * x1 * x1 / 3.0 +
               a * (x1 * std::sqrt(std::max(0.0, rk * rk - x1 * x1)) +
                    (rk > 0.0 ? rk * rk * std::asin(std::min(1.0, x1 / rk)) : 0.0)));
    const double u1 = x1 - m_xs;
    const double cap =
        kPi * (m_rc * m_rc * (m_rc - u1) - (std::pow(m_rc, 3) - std::pow(u1, 3)) / 3.0);
    return knuckle + cap;
}

double HeadProfile::FullArea() const {
    const double b1 = m_rk > 0.0 ? std::asin(std::min(1.0, m_x1 / m_rk)) : 0.0;
    const double zone = 2.0 * kPi * m_rk * (m_a * b1 + m_rk * std::sin(b1));
    const double cap = 2.0 * kPi * m_rc * (m_rc - (m_x1 - m_xs));
    return zone + cap;
}

double HeadProfile::Volume(double c) const {
    auto width = [&](double y) {
        const double extent = ExtentAt(std::fabs(y));
        auto chord = [&](double x) {
            const double r = Radius(x);
            return 2.0 * std::sqrt(std::max(0.0, r * r - y * y));
        };
        return Integral(chord, 0.0, extent, {m_x1});
    };
    // At -m_r1 and m_r1 the slice's extent passes between knuckle and crown; 0 is the kink of |y|.
    return Integral(width, -m_radius, c, {-m_r1, 0.0, m_r1});
}

// On the knuckle, angle b falls from b1 at the junction to 0 at the wall. A rho beyond the wall
// counts as the wall, and 2 pi times the value there is FullArea.
double HeadProfile::AreaMomentTo(double rho) const {
    rho = std::min(rho, m_radius);
    if (rho <= m_r1) return m_rc * m_rc * (1.0 - std::sqrt(1.0 - rho * rho / (m_rc * m_rc)));
    const double b1 = std::asin(std::min(1.0, m_x1 / m_rk));
    const double b = std::acos(std::clamp((rho - m_a) / m_rk, -1.0, 1.0));
    return AreaMomentTo(m_r1) + m_rk * m_a * (b1 - b) + m_rk * m_rk * (std::sin(b1) - std::sin(b));
}

// With phi the angle around the axis from the top, a wall point at radius r lies at the height
// r cos(phi) above the axis; it is wet where that is at most c.
double HeadProfile::WettedArea(double c) const {
    const double full = AreaMomentTo(m_radius);
    auto around = [&](double phi) {
        const double cp = std::cos(phi);
        // In the upper half the wet part runs from the apex out to radius c / cp; in the lower
        // half, with c < 0, it is what lies beyond that radius.
        if (cp > 0.0) return c < 0.0 ? 0.0 : AreaMomentTo(c / cp);
        if (c >= 0.0) return full;
        return cp == 0.0 ? 0.0 : full - AreaMomentTo(c / cp);
    };
    // At these angles c / cp reaches the wall and the junction; pi / 2 splits the jump at c = 0,
    // where the result is pi * full, half of FullArea.
    const double kink = std::acos(std::clamp(c / m_radius, -1.0, 1.0));
    const double junction = std::acos(std::clamp(c / m_r1, -1.0, 1.0));
    return 2.0 * Integral(around, 0.0, kPi, {kink, junction, kPi / 2.0});
}

double ConeHeadVolumeBySlices(double radius, double length, double c) {
    const double R = radius;
    auto width = [&](double y) {
        const double s = std::sqrt(std::max(0.0, R * R - y * y));
        const double ay = std::fabs(y);
        // The slice's area in closed form; y^2 log(1 / |y|) tends to 0 at the axis, so the term is
        // dropped there.
        return length / R * (R * s - (ay > 0.0 ? y * y * std::log((R + s) / ay) : 0.0));
    };
    return Integral(width, -R, c, {0.0});
}

} // namespace routines_test
