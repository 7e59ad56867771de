// Liquid volume and wetted area of horizontal vessels with conical or torispherical heads.
// Lengths in any one unit; volumes and areas in its cube and square.
#include "common/routine_frame.h"
#include "vessel_geometry.h"

namespace {

using routine::Frame;

bool Answer(Frame& f, std::optional<double> value) {
    if (!value) return false;
    f.set_output(0, *value);
    return true;
}

// In: 1 diameter, 2 cylinder length, 3 and 4 the lengths of the two conical heads (0 for a flat
// end), 5 liquid level. Out: 1 liquid volume.
bool ConeVolume(Frame& f) {
    return Answer(f,
                  tolvane::ConeVesselVolume(f.real(0), f.real(1), f.real(2), f.real(3), f.real(4)));
}

// In: 1 diameter, 2 cylinder length, 3 crown and 4 knuckle radius as multiples of the diameter,
// 5 liquid level, 6 straight flange length of a head, 7 number of heads (0, 1 or 2). Out: 1 liquid
// volume.
bool TorisphericalVolume(Frame& f) {
    return Answer(f,
                  tolvane::TorisphericalVesselVolume(f.real(0), f.real(1), {f.real(2), f.real(3)},
                                                     f.real(4), f.real(5), f.integer(6)));
}

// In: 1 diameter, 2 cylinder length, 3 and 4 the lengths of the two conical heads, 5 liquid level,
// 6 Simpson intervals per piece of a head's meridian. Out: 1 wetted wall area.
bool ConeWettedArea(Frame& f) {
    return Answer(f, tolvane::ConeVesselWettedArea(f.real(0), f.real(1), f.real(2), f.real(3),
                                                   f.real(4), f.integer(5)));
}

// In: 1 diameter, 2 cylinder length, 3 crown and 4 knuckle radius of the first head and 5 crown
// and 6 knuckle radius of the second, as multiples of the diameter, 7 liquid level, 8 straight
// flange length of a head, 9 Simpson intervals per piece of a head's meridian. Out: 1 wetted wall
// area.
bool TorisphericalWettedArea(Frame& f) {
    return Answer(f, tolvane::TorisphericalVesselWettedArea(
                         f.real(0), f.real(1), {f.real(2), f.real(3)}, {f.real(4), f.real(5)},
                         f.real(6), f.real(7), f.integer(8)));
}

} // namespace

RK_EXPORT_FORM16(ZEB13_SPVHORIZCONE, routine::run, ConeVolume, 5, 1);

RK_EXPORT_FORM16(ZEB13_SPVVHORIZTOR, routine::run, TorisphericalVolume, 7, 1);

RK_EXPORT_FORM16(ZEB13_spAWCSimpson, routine::run, ConeWettedArea, 6, 1);

RK_EXPORT_FORM16(ZEB13_spAWTSimpson, routine::run, TorisphericalWettedArea, 9, 1);
