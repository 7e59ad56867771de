// The power term of reaction rates.
#include "power.h"
#include "tolvane/routine_frame.h"

namespace {

// In: 1 the base (a concentration), 2 the exponent, 3 the floor below which the base is not taken
// (a small positive number, so that the term and its derivative exist at zero concentration).
// Out: 1 max(base, floor) ^ exponent. Derivatives with respect to all three.
bool Power(utility_routine::Frame& f) {
    const auto r = tolvane::FlooredPower(f.Real(0), f.Real(1), f.Real(2));
    if (!r) return false;
    f.SetOutput(0, r->value);
    f.SetDerivatives(0, {r->dBase, r->dExponent, r->dFloor});
    return true;
}

} // namespace

RK_ROUTINE_EXPORT void ZEB13_spPow(ROUTINE_FORM16_PARAMETERS) {
    ROUTINE_RUN16(Power, 3, 1);
}
