// Liquid volume and wetted area of horizontal vessels with conical and torispherical heads,
// against closed forms and against integration of another kind (vessel_references.h).
#include "routine_harness.h"
#include "vessel_references.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace routines_test {
namespace {

// Both radii are fractions of the vessel's diameter: with d = 3, crown 1.0 and knuckle 0.06 mean
// 3.0 and 0.18. A crown of 0.5 is a hemisphere whatever the knuckle.
struct Head {
    double crown, knuckle;
};

// Each helper lays out a fresh argument block in the order its routine takes the arguments, the
// output last, and hands it to Run. Without an ifail pointer the call must succeed; with one, the
// caller judges the flag.
class VesselGeometryRoutines : public ::testing::Test {
protected:
    double ConeVolume(double d, double l, double a1, double a2, double h, int* ifail = nullptr) {
        ArgumentBlock b;
        b.Real(d).Real(l).Real(a1).Real(a2).Real(h).ScalarOutput();
        return Run(b, "ZEB13_SPVHORIZCONE", ifail);
    }
    double ToriVolume(double d, double l, Head head, double h, double flange, int heads,
                      int* ifail = nullptr) {
        ArgumentBlock b;
        b.Real(d).Real(l).Real(head.crown).Real(head.knuckle).Real(h).Real(flange).Integer(heads);
        b.ScalarOutput();
        return Run(b, "ZEB13_SPVVHORIZTOR", ifail);
    }
    double ConeArea(double d, double l, double a1, double a2, double h, int n,
                    int* ifail = nullptr) {
        ArgumentBlock b;
        b.Real(d).Real(l).Real(a1).Real(a2).Real(h).Integer(n).ScalarOutput();
        return Run(b, "ZEB13_spAWCSimpson", ifail);
    }
    // Unlike ToriVolume this takes a shape for each end and no head count; n is the number of
    // Simpson intervals.
    double ToriArea(double d, double l, Head h1, Head h2, double h, double flange, int n,
                    int* ifail = nullptr) {
        ArgumentBlock b;
        b.Real(d).Real(l).Real(h1.crown).Real(h1.knuckle).Real(h2.crown).Real(h2.knuckle);
        b.Real(h).Real(flange).Integer(n).ScalarOutput();
        return Run(b, "ZEB13_spAWTSimpson", ifail);
    }

private:
    // The expectation is non-fatal, so the output is returned even after a failed call; tests that
    // pass ifail ignore it.
    double Run(ArgumentBlock& b, const char* routine, int* ifail) {
        const int r = b.Call16(m_lib.Form16(routine));
        if (ifail)
            *ifail = r;
        else
            EXPECT_EQ(r, RK_IFAIL_SUCCESS) << routine;
        return b.Output();
    }
    RoutineLibrary m_lib{"tolvane"};
};

TEST_F(VesselGeometryRoutines, ConeVesselVolumeAgainstSlicesAndClosedForms) {
    const double d = 2.0, l = 4.0, r = 1.0;
    // Head lengths of the two ends: unequal cones, flat ends, and a cone at one end only.
    const double cases[][2] = {{0.8, 0.5}, {0.0, 0.0}, {1.5, 0.0}};
    for (const auto& heads : cases)
        for (double h : {0.0, 0.3, 1.0, 1.7, 2.0}) {
            // The head references take the level from the axis, the routine from the vessel's
            // bottom: h = 0.3 gives c = -0.7.
            const double c = h - r;
            const double reference = l * SegmentAreaFromBottom(r, h) +
                                     ConeHeadVolumeBySlices(r, heads[0], c) +
                                     ConeHeadVolumeBySlices(r, heads[1], c);
            EXPECT_NEAR(ConeVolume(d, l, heads[0], heads[1], h), reference, 1e-10)
                << heads[0] << " " << h;
        }
    // A cone holds a third of the cylinder of its length, so the full vessel is pi (4 + 1.3 / 3),
    // about 13.93. By symmetry about the axis, the level h = r holds half of it.
    const double full = kPi * r * r * (l + (0.8 + 0.5) / 3.0);
    EXPECT_NEAR(ConeVolume(d, l, 0.8, 0.5, 2.0), full, 1e-12);
    EXPECT_NEAR(ConeVolume(d, l, 0.8, 0.5, 1.0), full / 2.0, 1e-12);
    EXPECT_EQ(ConeVolume(d, l, 0.8, 0.5, 0.0), 0.0);
}

TEST_F(VesselGeometryRoutines, TorisphericalVesselVolumeAgainstSlicesAndClosedForms) {
    const double d = 3.0, l = 6.0, r = 1.5, flange = 0.05;
    const Head heads[] = {{1.0, 0.06}, {0.8, 0.1}, {0.5, 0.2}};
    for (const Head& head : heads) {
        const HeadProfile profile(r, head.crown, head.knuckle);
        for (int n : {0, 1, 2})
            for (double h : {0.0, 0.4, 1.5, 2.2, 3.0}) {
                // Each head brings its own straight flange, which lengthens the cylinder: two
                // heads make it 6.1 long, none leaves it at 6.
                const double reference =
                    (l + n * flange) * SegmentAreaFromBottom(r, h) + n * profile.Volume(h - r);
                // The relative tolerance vanishes with the reference at h = 0; the absolute 1e-12
                // leaves room for rounding there.
                EXPECT_NEAR(ToriVolume(d, l, head, h, flange, n), reference,
                            1e-8 * reference + 1e-12)
                    << head.crown << " " << n << " " << h;
            }
        const double full = kPi * r * r * (l + 2.0 * flange) + 2.0 * profile.FullVolume();
        EXPECT_NEAR(ToriVolume(d, l, head, d, flange, 2), full, 1e-9 * full) << head.crown;
        EXPECT_NEAR(ToriVolume(d, l, head, r, flange, 2), full / 2.0, 1e-9 * full) << head.crown;
    }
}

// Two hemispherical heads make a sphere: its liquid volume is pi h^2 (3R - h) / 3.
TEST_F(VesselGeometryRoutines, HemisphericalHeadsHoldASphericalSegment) {
    const double d = 2.0, r = 1.0;
    for (double h : {0.1, 0.5, 1.0, 1.3, 1.9}) {
        const double sphere = kPi * h * h * (3.0 * r - h) / 3.0;
        // With a crown of 0.5 the knuckle arc shrinks to nothing, so the 0.1 must not matter; zero
        // shell length and flange leave the bare sphere.
        EXPECT_NEAR(ToriVolume(d, 0.0, {0.5, 0.1}, h, 0.0, 2), sphere, 1e-9 * sphere) << h;
    }
}

// The wetted part of a cone seen along its axis is the circle's segment below the level, and
// the cone's surface is its projection stretched by slant length / radius.
TEST_F(VesselGeometryRoutines, ConeVesselWettedAreaAgainstClosedForm) {
    const double d = 2.0, l = 4.0, r = 1.0;
    const double cases[][2] = {{0.8, 0.5}, {0.0, 0.0}, {2.0, 0.3}};
    for (const auto& heads : cases)
        for (double h : {0.0, 0.3, 1.0, 1.7, 2.0}) {
            // The shell's wetted strip is the arc below the level times the length: half full, 4 *
            // pi, about 12.57.
            double reference = l * 2.0 * r * std::acos((r - h) / r);
            // A length of 0 gives the factor 1, so a flat end counts its wetted disc; 2.0 gives
            // sqrt(5), about 2.24.
            for (double a : heads) reference += SegmentAreaFromBottom(r, h) * std::hypot(r, a) / r;
            EXPECT_NEAR(ConeArea(d, l, heads[0], heads[1], h, 200), reference,
                        1e-9 * reference + 1e-12)
                << heads[0] << " " << h;
        }
}

TEST_F(VesselGeometryRoutines, TorisphericalVesselWettedAreaAgainstIntegrationAroundTheAxis) {
    const double d = 3.0, l = 6.0, r = 1.5, flange = 0.05;
    const Head pairs[][2] = {
        {{1.0, 0.06}, {1.0, 0.06}}, {{0.8, 0.1}, {1.0, 0.06}}, {{0.5, 0.2}, {0.9, 0.17}}};
    for (const auto& pair : pairs) {
        const HeadProfile first(r, pair[0].crown, pair[0].knuckle);
        const HeadProfile second(r, pair[1].crown, pair[1].knuckle);
        for (double h : {0.0, 0.4, 1.5, 2.2, 3.0}) {
            const double c = h - r;
            // -c / r equals (r - h) / r, so the arc grows from 0 when empty to the whole
            // circumference when full. Both flanges count.
            const double reference = (l + 2.0 * flange) * 2.0 * r * std::acos(-c / r) +
                                     first.WettedArea(c) + second.WettedArea(c);
            EXPECT_NEAR(ToriArea(d, l, pair[0], pair[1], h, flange, 400), reference,
                        1e-8 * reference + 1e-12)
                << pair[0].crown << " " << h;
        }
        const double full =
            2.0 * kPi * r * (l + 2.0 * flange) + first.FullArea() + second.FullArea();
        EXPECT_NEAR(ToriArea(d, l, pair[0], pair[1], d, flange, 400), full, 1e-9 * full);
    }
}

// Archimedes: a sphere's zone has the area 2 pi R times its height.
TEST_F(VesselGeometryRoutines, HemisphericalHeadsWetASphericalZone) {
    const double d = 2.0, r = 1.0;
    // The two ends get different knuckles to show that neither matters once the crown is a
    // hemisphere.
    for (double h : {0.1, 0.5, 1.0, 1.3, 1.9})
        EXPECT_NEAR(ToriArea(d, 0.0, {0.5, 0.1}, {0.5, 0.3}, h, 0.0, 400), 2.0 * kPi * r * h, 1e-9)
            << h;
}

TEST_F(VesselGeometryRoutines, MoreSimpsonIntervalsComeCloser) {
    const double d = 3.0, r = 1.5, h = 2.2;
    const Head head{1.0, 0.06};
    // Without shell or flange only the two equal heads remain, so the error measured below is that
    // of integrating the heads.
    const double reference = 2.0 * HeadProfile(r, head.crown, head.knuckle).WettedArea(h - r);
    double previous = std::numeric_limits<double>::infinity();
    for (int n : {2, 8, 32, 128}) {
        const double error = std::fabs(ToriArea(d, 0.0, head, head, h, 0.0, n) - reference);
        EXPECT_LT(error, previous) << n;
        previous = error;
    }
    // An odd count has to act as the next even one, since Simpson's rule takes intervals in pairs;
    // the results must match exactly.
    EXPECT_EQ(ToriArea(d, 0.0, head, head, h, 0.0, 7), ToriArea(d, 0.0, head, head, h, 0.0, 8));
}

TEST_F(VesselGeometryRoutines, BadShapesLevelsOrIntervalsFail) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int ifail = 0;
    struct ConeCase {
        double d, l, a1, a2, h;
        int n;
    };
    // Each row spoils one value of a good vessel: level, diameter, length, head length or interval
    // count. The zero diameter comes with h = 0, so that the level itself is still in range.
    const ConeCase cones[] = {{2.0, 4.0, 0.5, 0.5, 2.1, 10},  {2.0, 4.0, 0.5, 0.5, -0.1, 10},
                              {0.0, 4.0, 0.5, 0.5, 0.0, 10},  {2.0, -1.0, 0.5, 0.5, 1.0, 10},
                              {2.0, 4.0, -0.5, 0.5, 1.0, 10}, {2.0, 4.0, 0.5, 0.5, nan, 10},
                              {2.0, 4.0, 0.5, 0.5, 1.0, 1},   {2.0, 4.0, 0.5, 0.5, 1.0, 2000000}};
    for (const ConeCase& c : cones) {
        ConeArea(c.d, c.l, c.a1, c.a2, c.h, c.n, &ifail);
        EXPECT_NE(ifail, RK_IFAIL_SUCCESS) << c.d << " " << c.h << " " << c.n;
        // The volume routine takes no interval count, so rows that spoil only n do not apply to
        // it.
        if (c.n != 10) continue;
        ConeVolume(c.d, c.l, c.a1, c.a2, c.h, &ifail);
        EXPECT_NE(ifail, RK_IFAIL_SUCCESS) << c.d << " " << c.h;
    }
    struct ToriCase {
        Head head;
        double h, flange;
        int heads;
    };
    // In order, for d = 3: a level above the top, a crown radius of 1.2 below the vessel's 1.5, a
    // knuckle radius equal to the vessel's, a negative knuckle, a negative flange, and three
    // heads.
    const ToriCase toris[] = {{{1.0, 0.06}, 3.5, 0.0, 2},  {{0.4, 0.06}, 1.0, 0.0, 2},
                              {{1.0, 0.5}, 1.0, 0.0, 2},   {{1.0, -0.1}, 1.0, 0.0, 2},
                              {{1.0, 0.06}, 1.0, -0.1, 2}, {{1.0, 0.06}, 1.0, 0.0, 3}};
    for (const ToriCase& c : toris) {
        ToriVolume(3.0, 6.0, c.head, c.h, c.flange, c.heads, &ifail);
        EXPECT_NE(ifail, RK_IFAIL_SUCCESS) << c.head.crown << " " << c.h << " " << c.heads;
        if (c.heads != 2) continue;
        // The second head is a good one, so the failure has to come from the first head, the level
        // or the flange.
        ToriArea(3.0, 6.0, c.head, {1.0, 0.06}, c.h, c.flange, 10, &ifail);
        EXPECT_NE(ifail, RK_IFAIL_SUCCESS) << c.head.crown << " " << c.h;
    }
}

} // namespace
} // namespace routines_test
