#pragma once
// Reference values for the vessel-geometry routines, computed another way than the routines do:
// volumes by horizontal slices instead of vertical cross-sections, wetted areas by integrating
// around the axis instead of along it, each with double-exponential quadrature, which copes with
// the square-root ends of such integrands.
#include <functional>
#include <numbers>
#include <vector>

namespace routines_test {

inline constexpr double kPi = std::numbers::pi;

// The integral of f over [a, b] by tanh-sinh quadrature, on the pieces between the given
// interior points.
double Integral(const std::function<double(double)>& f, double a, double b,
                std::vector<double> splits = {});

// Area of the part of a circle of radius r below a chord at distance d = r - h from the centre
// (the textbook form with the level h from the circle's bottom).
double SegmentAreaFromBottom(double r, double h);

// A torispherical head of a cylinder of radius R with crown radius f D and knuckle radius k D,
// in the coordinates x (along the axis from the tangent line) and r (from the axis).
class HeadProfile {
public:
    HeadProfile(double radius, double crown, double knuckle);

    double Depth() const { return m_xs + m_rc; }
    // The full head's volume and surface area in closed form: disc integration of the knuckle
    // (a torus segment) plus a spherical cap, and Pappus' zone of the knuckle plus Archimedes'
    // cap area.
    double FullVolume() const;
    double FullArea() const;
    // Liquid volume with the level c above the axis, by horizontal slices.
    double Volume(double c) const;
    // Wetted area with the level c above the axis, integrating around the axis.
    double WettedArea(double c) const;

private:
    double Radius(double x) const;
    // The axial extent of the circles of at least radius rho.
    double ExtentAt(double rho) const;
    // The surface from the apex up to the circle of radius rho: the integral of r ds.
    double AreaMomentTo(double rho) const;

    double m_radius, m_rc, m_rk, m_a, m_xs, m_x1, m_r1;
};

// Liquid volume of a conical head (length a, radius R) by horizontal slices, level c above axis.
double ConeHeadVolumeBySlices(double radius, double length, double c);

} // namespace routines_test
