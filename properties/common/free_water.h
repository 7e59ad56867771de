#pragma once
// The free-water phase of the models that decant one: a liquid of the water component alone,
// the component that the global WATERID names, with the molecular weight of water MWW (the
// global). Written over the model `h`, which has both global links.
#include "frame/engine/model.h"
#include "frame/vocabulary/components.h"
#include "types/variables/checked.h"

#include <string>

namespace tolvane {

// The water component's name as WATERID holds it.
template <class H> std::string WaterId(H& h) {
    return (*h.WATERID).String();
}

// The one-element set of the water component.
inline TXValue WaterOnly(const std::string& water) {
    return TXValue::StringSet({water});
}

// Whether the free water is defined: WATERID names a component of the list (an empty list has
// none) and MWW is a molecular weight. Otherwise the water rows would address an element the
// arrays lack, and the free water's molar density would divide by zero or take a negative
// weight: the running set-up is told, naming the value, and fails.
template <class H> bool FreeWaterDefined(H& h) {
    const std::string water = WaterId(h);
    if (!(Components(h) >= water.c_str())) {
        FailureSink::Report("WATERID \"" + water + "\" names no component of the list");
        return false;
    }
    if (!((*h.MWW).v() > 0)) {
        FailureSink::Report("MWW " + std::to_string((*h.MWW).v()) +
                            " is no molecular weight of water");
        return false;
    }
    return true;
}

// The free water holds nothing but water: under `label`, one row per other component, its
// fraction `x2` in the free water is zero.
template <class X>
void WaterOnlyInFreeWater(Model& m, const char* label, const TXValue& components,
                          const std::string& water, X& x2) {
    m.each(Difference(components, WaterOnly(water)), [&](const char* c) { m.eq0(label, x2(c)); });
}

} // namespace tolvane
