#pragma once
// Which conditional sub-models of the material stream exist: the forward property sub-model of
// the phase option while the inlet is unconnected, its reverse-flow twin while the outlet is
// unconnected and reverse flow is on, and the sensor while it is active. The index sets and every
// later use of a sub-model ask the same test.
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "sensor/sensor_terms.h"
#include "streams/material/material_stream.h"

namespace tolvane::stream {

using sensor::kLiquidFreeWater;
using sensor::kLiquidOnly;
using sensor::kVaporLiquid;
using sensor::kVaporLiquidFreeWater;
using sensor::kVaporLiquidLiquid;
using sensor::kVaporOnly;

// What tells the electrolyte kind of a phase option from the plain one.
enum class Switch { kAny, kEflashNo, kEflashYes, kTrueCompsNo, kTrueCompsYes };

// A kind of property sub-model: its phase option and its switch.
struct SubModel {
    const char* phase;
    Switch which;
};

// One constant per sub-model array, named as the array (PVAP, PEVAP, ...).
namespace submodel {
#define TOLVANE_MATERIALSTREAM_SUBMODEL_KIND(NAME, ARRAY, PHASE, SWITCH)                           \
    inline constexpr SubModel NAME{PHASE, Switch::SWITCH};
TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_MATERIALSTREAM_SUBMODEL_KIND)
#undef TOLVANE_MATERIALSTREAM_SUBMODEL_KIND
} // namespace submodel

// The simulation supports reverse flow and the stream is pressure driven.
inline bool ReverseFlow(RK_MATERIALSTREAM& s) {
    return (*s.GLOBALRFLOW).Logical() && s.PDRIVEN.Logical();
}

inline bool SwitchHolds(RK_MATERIALSTREAM& s, Switch which) {
    switch (which) {
    case Switch::kEflashNo:
        return is(s.EFLASH, "No");
    case Switch::kEflashYes:
        return is(s.EFLASH, "Yes");
    case Switch::kTrueCompsNo:
        return is(s.TRUECOMPS, "No");
    case Switch::kTrueCompsYes:
        return is(s.TRUECOMPS, "Yes");
    case Switch::kAny:
        break;
    }
    return true;
}

// Whether the stream's options select the sub-model `kind`, forward or reverse.
inline bool Selects(RK_MATERIALSTREAM& s, const SubModel& kind, bool reverse) {
    const bool side = reverse ? !Connected(s.OUT_P) && ReverseFlow(s) : !Connected(s.IN_F);
    return side && is(s.VALIDPHASES, kind.phase) && SwitchHolds(s, kind.which);
}

// The feed is specified on a standard-liquid-volume basis, of its total or of its composition.
inline bool StdVolInUse(RK_MATERIALSTREAM& s) {
    return is(s.FLOWBASIS, "StdVol") || is(s.COMPBASIS, "StdVol-Flow") ||
           is(s.COMPBASIS, "StdVol-Frac");
}

// Of the material and the polymer stream alike.
template <class S> bool SensorActive(S& s) {
    return is(s.SENSORACTIVE, "Yes");
}

} // namespace tolvane::stream
