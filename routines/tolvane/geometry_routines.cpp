// Liquid volume and wetted area of horizontal vessels with conical or torispherical heads.
// Lengths in any one unit; volumes and areas in its cube and square.
#include "routine_frame.h"
#include "vessel_geometry.h"

namespace {

using utility_routine::Frame;

bool Answer(Frame& f, std::optional<double> value) {
    if (!value) return false;
    f.SetOutput(0, *value);
    return true;
}

// In: 1 diameter, 2 cylinder length, 3 and 4 the lengths of the two conical heads (0 for a flat
// end), 5 liquid level. Out: 1 liquid volume.
bool ConeVolume(Frame& f) {
    return Answer(f,
                  tolvane::ConeVesselVolume(f.Real(0), f.Real(1), f.Real(2), f.Real(3), f.Real(4)));
}

// In: 1 diameter, 2 cylinder length, 3 crown and 4 knuckle radius as multiples of the diameter,
// 5 liquid level, 6 straight flange length of a head, 7 number of heads (0, 1 or 2). Out: 1 liquid
// volume.
bool TorisphericalVolume(Frame& f) {
    return Answer(f,
                  tolvane::TorisphericalVesselVolume(f.Real(0), f.Real(1), {f.Real(2), f.Real(3)},
                                                     f.Real(4), f.Real(5), f.Integer(6)));
}

// In: 1 diameter, 2 cylinder length, 3 and 4 the lengths of the two conical heads, 5 liquid level,
// 6 Simpson intervals per piece of a head's meridian. Out: 1 wetted wall area.
bool ConeWettedArea(Frame& f) {
    return Answer(f, tolvane::ConeVesselWettedArea(f.Real(0), f.Real(1), f.Real(2), f.Real(3),
                                                   f.Real(4), f.Integer(5)));
}

// In: 1 diameter, 2 cylinder length, 3 crown and 4 knuckle radius of the first head and 5 crown
// and 6 knuckle radius of the second, as multiples of the diameter, 7 liquid level, 8 straight
// flange length of a head, 9 Simpson intervals per piece of a head's meridian. Out: 1 wetted wall
// area.
bool TorisphericalWettedArea(Frame& f) {
    return Answer(f, tolvane::TorisphericalVesselWettedArea(
                         f.Real(0), f.Real(1), {f.Real(2), f.Real(3)}, {f.Real(4), f.Real(5)},
                         f.Real(6), f.Real(7), f.Integer(8)));
}

} // namespace

RK_ROUTINE_EXPORT void ZEB13_SPVHORIZCONE(ROUTINE_FORM16_PARAMETERS) {
    ROUTINE_RUN16(ConeVolume, 5, 1);
}

RK_ROUTINE_EXPORT void ZEB13_SPVVHORIZTOR(ROUTINE_FORM16_PARAMETERS) {
    ROUTINE_RUN16(TorisphericalVolume, 7, 1);
}

RK_ROUTINE_EXPORT void ZEB13_spAWCSimpson(ROUTINE_FORM16_PARAMETERS) {
    ROUTINE_RUN16(ConeWettedArea, 6, 1);
}

RK_ROUTINE_EXPORT void ZEB13_spAWTSimpson(ROUTINE_FORM16_PARAMETERS) {
    ROUTINE_RUN16(TorisphericalWettedArea, 9, 1);
}
