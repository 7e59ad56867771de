#pragma once
// Liquid volume and wetted wall area of a horizontal cylindrical vessel with conical or
// torispherical heads, filled to a level.
//
// The vessel has the inside diameter D, the cylinder length L between the tangent lines, and the
// liquid level h measured from the bottom (0 <= h <= D). A head's liquid volume and wetted area
// are integrals along its meridian of the liquid part of each circular cross-section: the area of
// the circle below the level, and the circumference below it times the meridian's arc length.
// For a conical head the volume integral has a closed form (below); the torispherical head's
// integrals, and every wetted area, are taken by the composite Simpson rule.
//
// A torispherical head is a spherical crown of radius f D joined tangentially to a toroidal
// knuckle of radius k D, which meets the cylinder tangentially (ASME flanged and dished heads
// have f = 1 and k = 0.06; the hemisphere is f = 0.5). A straight flange, the short cylinder
// between a head's knuckle and its tangent line, adds to the cylinder.
#include <optional>

namespace tolvane {

// The part below a horizontal line of a circle of radius r whose centre lies c below that line
// (c < 0: the line is below the centre).
double CircleSegmentArea(double r, double c);
// The arc length of that part of the circle's circumference.
double CircleWettedArc(double r, double c);

// Liquid volume of a conical head of length a on a cylinder of radius R, with the level c above
// the axis. Integrating the segment areas over the cone's radius (x = a (1 - r / R)) gives
//   V = (a / R) [ R^3 acos(-c / R) / 3 + 2 c R s / 3 - c^3 ln((R + s) / |c|) / 3 ],
//   s = sqrt(R^2 - c^2),
// where the last term is 0 for c = 0.
double ConicalHeadVolume(double radius, double length, double c);

struct TorisphericalHead {
    double crown = 0.0;   // crown radius as a multiple of D: at least 1/2
    double knuckle = 0.0; // knuckle radius as a multiple of D: from 0 up to (not including) 1/2
};

// Liquid volume and wetted area of one head; `intervals` Simpson intervals on each smooth piece
// of the meridian.
double TorisphericalHeadVolume(double radius, TorisphericalHead head, double c, int intervals);
double TorisphericalHeadWettedArea(double radius, TorisphericalHead head, double c, int intervals);
double ConicalHeadWettedArea(double radius, double length, double c, int intervals);

// The routines' whole vessels. Each answers nothing for an argument that is not finite, D not
// positive, a negative length, a level outside [0, D], a head outside its range, a number of
// heads other than 0, 1 or 2, or fewer than 2 or more than kMaxSimpsonIntervals intervals (an odd
// number is raised to the next even one).
constexpr int kMaxSimpsonIntervals = 1000000;

// Cylinder and two conical heads of lengths a1 and a2 (0 for a flat end).
std::optional<double> ConeVesselVolume(double diameter, double length, double head1, double head2,
                                       double level);
std::optional<double> ConeVesselWettedArea(double diameter, double length, double head1,
                                           double head2, double level, int intervals);
// Cylinder and `heads` equal torispherical heads, each with its straight flange.
std::optional<double> TorisphericalVesselVolume(double diameter, double length,
                                                TorisphericalHead head, double level, double flange,
                                                int heads);
// Cylinder and two torispherical heads, each with its straight flange.
std::optional<double> TorisphericalVesselWettedArea(double diameter, double length,
                                                    TorisphericalHead head1,
                                                    TorisphericalHead head2, double level,
                                                    double flange, int intervals);

} // namespace tolvane
