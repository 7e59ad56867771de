// The power term of reaction rates.
#include "common/routine_frame.h"
#include "power.h"

namespace {

// In: 1 the base (a concentration), 2 the exponent, 3 the floor below which the base is not taken
// (a small positive number, so that the term and its derivative exist at zero concentration).
// Out: 1 max(base, floor) ^ exponent. Derivatives with respect to all three.
bool Power(routine::Frame& f) {
    const auto r = tolvane::FlooredPower(f.real(0), f.real(1), f.real(2));
    if (!r) return false;
    f.set_output(0, r->value);
    f.set_derivatives(0, {r->dBase, r->dExponent, r->dFloor});
    return true;
}

} // namespace

RK_EXPORT_FORM16(ZEB13_spPow, routine::run, Power, 3, 1);
