// The power term of reaction rates.
#include "common/routine_frame.h"
#include "power.h"

namespace {

// Where the explicit form of the rate laws' power terms floors a concentration; the term stands in
// for that form.
constexpr double kExplicitFloor = 1e-35;

// In: 1 the base (a concentration), 2 the exponent, 3 a tolerance (the models' EPSPOW, 1e-4 unless
// the user sets it). Out: 1 max(base, floor) ^ exponent, the floor that of the explicit form, or
// the tolerance where it is lower: a tolerance taken as the floor would raise every concentration
// below it (a gas's molarity of 1e-4 kmol/m3, a trace's mole fraction) to the tolerance, and the
// term would no longer follow the concentration. Derivatives with respect to all three.
bool Power(routine::Frame& f) {
    const double tolerance = f.real(2);
    const bool toleranceFloors = !(tolerance >= kExplicitFloor);
    const auto r =
        tolvane::FlooredPower(f.real(0), f.real(1), toleranceFloors ? tolerance : kExplicitFloor);
    if (!r) return false;
    f.set_output(0, r->value);
    f.set_derivatives(0, {r->dBase, r->dExponent, toleranceFloors ? r->dFloor : 0.0});
    return true;
}

} // namespace

RK_EXPORT_FORM16(ZEB13_spPow, routine::run, Power, 3, 1);
