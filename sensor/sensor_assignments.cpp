#include "sensor/sensor_terms.h"

using namespace tolvane;
using namespace tolvane::sensor;

namespace {
// The names `PROPERTYLIST` can hold to ask for a result.
constexpr const char* kValidProperties =
    "ASTM D1160 Temperature\"ASTM D86 Temperature\"Cetane Number\"Cumulative flows\"pH\"Reid "
    "Vapor Pressure\"Specific Gravity (60/60 F)\"True Composition\"Watson UOP K-factor\"";
} // namespace

// At most one property sub-model exists: the one of the phase option, when the sensor computes
// phase properties.
void RK_STRMSENSOR::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_PVAP_SET1, RK_IntSetValue(1, Selects(*this, kVaporOnly)));
    a.indexSet(RK_PLIQ_SET1, RK_IntSetValue(1, Selects(*this, kLiquidOnly)));
    a.indexSet(RK_PLIQW_SET1, RK_IntSetValue(1, Selects(*this, kLiquidFreeWater)));
    a.indexSet(RK_PFLASH2_SET1, RK_IntSetValue(1, Selects(*this, kVaporLiquid)));
    a.indexSet(RK_PFLASH2W_SET1, RK_IntSetValue(1, Selects(*this, kVaporLiquidFreeWater)));
    a.indexSet(RK_PFLASH3_SET1, RK_IntSetValue(1, Selects(*this, kVaporLiquidLiquid)));
}

void RK_STRMSENSOR::Assignments(tolvane::Assignments& a) {
    const TXValue& c = Components(*this);
    a(TIMESCALER, (*GLOBALTIMESCALER).v());
    a(VALIDPROPERTIES, RK_StrSetValue(kValidProperties));
    a(CALCPHASEPROPS, "No");
    a(PROPPRESSURE.SPEC(), RK_FIXED);
    a(PROPLVOLPCDIST.SPEC(), RK_FIXED);
    a(D86T.UPPER(), 1e37);
    a(D1160T.UPPER(), 1e37);
    // The cumulative flows are states that start at 0.
    const auto cumulative = [&](auto& flows) {
        a.each(c, [&](const char* i) { a(flows(i).SPEC(), RK_INITIAL); });
        a.each(c, [&](const char* i) { a(flows(i), 0); });
        a.each(c, [&](const char* i) { a(flows(i).UPPER(), 1e20); });
    };
    cumulative(FCCUM);
    cumulative(FMCCUM);
    a(FCUM, 0);
    a(FCUM.UPPER(), 1e20);
    a(FMCUM, 0);
    a(FMCUM.UPPER(), 1e20);
    a(FVCUM.SPEC(), RK_INITIAL);
    a(FVCUM, 0);
    a(FVCUM.UPPER(), 1e20);
    for (RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>* z :
         {&TRUE_Y, &TRUE_X, &TRUE_S, &ZPROPS, &Y, &X, &X1, &X2})
        AssignEvenFractions(a, *z, c);
    // The flash sub-model that exists solves for the stream's pressure and enthalpy.
    const auto flashBasis = [&](auto& array, const char* phase) {
        a.each(RK_IntSetValue(1, Selects(*this, phase)).Value(),
               [&](int k) { a(array(k).FLASHBASIS, "ProcedurePH"); });
    };
    flashBasis(PFLASH2, kVaporLiquid);
    flashBasis(PFLASH2W, kVaporLiquidFreeWater);
    flashBasis(PFLASH3, kVaporLiquidLiquid);
    a(POLYMER_IN_STREAM, "No");
    // A polymer stream's sensor hands its segments to the sub-model with a liquid phase.
    if (!is(POLYMER_IN_STREAM, "Yes") || !is(CALCPHASEPROPS, "Yes")) return;
    const auto polymer = [&](auto& array, int number) {
        a.number(number);
        a(array(1).POLYMERPROP, "yes");
        a(array(1).SEGMENTS, SEGMENTS.Value());
    };
    if (is(VALIDPHASES, kLiquidOnly))
        polymer(PLIQ, 40);
    else if (is(VALIDPHASES, kLiquidFreeWater))
        polymer(PLIQW, 42);
    else if (is(VALIDPHASES, kVaporLiquid))
        polymer(PFLASH2, 44);
    else if (is(VALIDPHASES, kVaporLiquidFreeWater))
        polymer(PFLASH2W, 46);
    else if (is(VALIDPHASES, kVaporLiquidLiquid))
        polymer(PFLASH3, 48);
}
