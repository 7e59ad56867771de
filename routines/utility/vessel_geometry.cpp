#include "vessel_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolvane {
namespace {

constexpr double kPi = std::numbers::pi;
// Simpson intervals per meridian piece for the torispherical head's volume: the integrands are
// smooth after the substitution below, so the error is far below the data's precision.
constexpr int kVolumeIntervals = 512;

template <class F> double Simpson(F f, double a, double b, int n) {
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i) sum += f(a + i * h) * (i % 2 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

// The integral of g over [a, b], where g behaves like a power of sqrt(|p - s|) at s: the circle
// at the level line, where the liquid part of a cross-section starts or stops growing. The range
// is split at s and each side is integrated in t with p = s -+ t^2, which makes g smooth in t.
template <class G> double SimpsonAcross(G g, double a, double b, std::optional<double> s, int n) {
    if (!s || *s < a || *s > b) return Simpson(g, a, b, n);
    const double p = *s;
    auto below = [&](double t) { return g(p - t * t) * 2.0 * t; };
    auto above = [&](double t) { return g(p + t * t) * 2.0 * t; };
    return Simpson(below, 0.0, std::sqrt(p - a), n) + Simpson(above, 0.0, std::sqrt(b - p), n);
}

// A point on the meridian of a torispherical head of a cylinder of radius R, with the level
// c above the axis. Knuckle: centre (0, R - Rk) in (axial, radial) coordinates, angle b from the
// radial direction, from 0 at the tangent line to b1. Crown: centre (xs, 0) on the axis, angle a
// from the axis, from 0 at the apex to a1 = pi/2 - b1 where it meets the knuckle.
struct Meridian {
    double radius, rc, rk, a1, b1;

    Meridian(double R, TorisphericalHead head)
        : radius(R), rc(2.0 * R * head.crown), rk(2.0 * R * head.knuckle),
          a1(std::asin(std::min(1.0, (R - rk) / (rc - rk)))), b1(kPi / 2.0 - a1) {}

    double KnuckleRadius(double b) const { return radius - rk + rk * std::cos(b); }
    double CrownRadius(double a) const { return rc * std::sin(a); }

    // Where each piece's circle has the radius |c|.
    std::optional<double> KnuckleAt(double c) const {
        if (rk <= 0.0) return std::nullopt;
        const double v = (std::fabs(c) - radius + rk) / rk;
        if (v < std::cos(b1) || v > 1.0) return std::nullopt;
        return std::acos(v);
    }
    std::optional<double> CrownAt(double c) const {
        const double v = std::fabs(c) / rc;
        if (v > std::sin(a1)) return std::nullopt;
        return std::asin(v);
    }

    // The integral over the head of per-circle quantity q(r) times the meridian's weight: the
    // axial length element (volume) or the arc length element (wetted area).
    template <class Q> double Integrate(Q q, double c, bool arcLength, int n) const {
        auto knuckle = [&](double b) {
            return q(KnuckleRadius(b)) * rk * (arcLength ? 1.0 : std::cos(b));
        };
        auto crown = [&](double a) {
            return q(CrownRadius(a)) * rc * (arcLength ? 1.0 : std::sin(a));
        };
        const double k = rk > 0.0 ? SimpsonAcross(knuckle, 0.0, b1, KnuckleAt(c), n) : 0.0;
        return k + SimpsonAcross(crown, 0.0, a1, CrownAt(c), n);
    }
};

int EvenIntervals(int n) {
    return n % 2 ? n + 1 : n;
}

bool ValidIntervals(int n) {
    return n >= 2 && n <= kMaxSimpsonIntervals;
}

bool ValidHead(TorisphericalHead head) {
    return std::isfinite(head.crown) && std::isfinite(head.knuckle) && head.crown >= 0.5 &&
           head.knuckle >= 0.0 && head.knuckle < 0.5;
}

// Common checks of a vessel's shell and level.
bool ValidShell(double diameter, double length, double level, double extra) {
    return std::isfinite(diameter) && std::isfinite(length) && std::isfinite(level) &&
           std::isfinite(extra) && diameter > 0.0 && length >= 0.0 && extra >= 0.0 &&
           level >= 0.0 && level <= diameter;
}

} // namespace

double CircleSegmentArea(double r, double c) {
    if (r <= 0.0 || c <= -r) return 0.0;
    if (c >= r) return kPi * r * r;
    return r * r * std::acos(-c / r) + c * std::sqrt(r * r - c * c);
}

double CircleWettedArc(double r, double c) {
    if (r <= 0.0 || c <= -r) return 0.0;
    if (c >= r) return 2.0 * kPi * r;
    return 2.0 * r * std::acos(-c / r);
}

double ConicalHeadVolume(double radius, double length, double c) {
    const double R = radius;
    c = std::clamp(c, -R, R);
    const double s = std::sqrt(std::max(0.0, R * R - c * c));
    const double logTerm = c == 0.0 ? 0.0 : c * c * c * std::log((R + s) / std::fabs(c));
    return length / R * (R * R * R * std::acos(-c / R) + 2.0 * c * R * s - logTerm) / 3.0;
}

double ConicalHeadWettedArea(double radius, double length, double c, int intervals) {
    const double slantPerRadius = std::hypot(radius, length) / radius;
    auto arc = [&](double r) { return CircleWettedArc(r, c) * slantPerRadius; };
    const double at = std::fabs(c);
    return SimpsonAcross(arc, 0.0, radius, at < radius ? std::optional(at) : std::nullopt,
                         EvenIntervals(intervals));
}

double TorisphericalHeadVolume(double radius, TorisphericalHead head, double c, int intervals) {
    return Meridian(radius, head)
        .Integrate([&](double r) { return CircleSegmentArea(r, c); }, c, false,
                   EvenIntervals(intervals));
}

double TorisphericalHeadWettedArea(double radius, TorisphericalHead head, double c, int intervals) {
    return Meridian(radius, head)
        .Integrate([&](double r) { return CircleWettedArc(r, c); }, c, true,
                   EvenIntervals(intervals));
}

std::optional<double> ConeVesselVolume(double diameter, double length, double head1, double head2,
                                       double level) {
    if (!ValidShell(diameter, length, level, 0.0) || !(head1 >= 0.0) || !(head2 >= 0.0) ||
        !std::isfinite(head1) || !std::isfinite(head2))
        return std::nullopt;
    const double R = diameter / 2.0;
    const double c = level - R;
    return length * CircleSegmentArea(R, c) + ConicalHeadVolume(R, head1, c) +
           ConicalHeadVolume(R, head2, c);
}

std::optional<double> ConeVesselWettedArea(double diameter, double length, double head1,
                                           double head2, double level, int intervals) {
    if (!ValidShell(diameter, length, level, 0.0) || !(head1 >= 0.0) || !(head2 >= 0.0) ||
        !std::isfinite(head1) || !std::isfinite(head2) || !ValidIntervals(intervals))
        return std::nullopt;
    const double R = diameter / 2.0;
    const double c = level - R;
    return length * CircleWettedArc(R, c) + ConicalHeadWettedArea(R, head1, c, intervals) +
           ConicalHeadWettedArea(R, head2, c, intervals);
}

std::optional<double> TorisphericalVesselVolume(double diameter, double length,
                                                TorisphericalHead head, double level, double flange,
                                                int heads) {
    if (!ValidShell(diameter, length, level, flange) || !ValidHead(head) || heads < 0 || heads > 2)
        return std::nullopt;
    const double R = diameter / 2.0;
    const double c = level - R;
    return (length + heads * flange) * CircleSegmentArea(R, c) +
           heads * TorisphericalHeadVolume(R, head, c, kVolumeIntervals);
}

std::optional<double> TorisphericalVesselWettedArea(double diameter, double length,
                                                    TorisphericalHead head1,
                                                    TorisphericalHead head2, double level,
                                                    double flange, int intervals) {
    if (!ValidShell(diameter, length, level, flange) || !ValidHead(head1) || !ValidHead(head2) ||
        !ValidIntervals(intervals))
        return std::nullopt;
    const double R = diameter / 2.0;
    const double c = level - R;
    return (length + 2.0 * flange) * CircleWettedArc(R, c) +
           TorisphericalHeadWettedArea(R, head1, c, intervals) +
           TorisphericalHeadWettedArea(R, head2, c, intervals);
}

} // namespace tolvane
