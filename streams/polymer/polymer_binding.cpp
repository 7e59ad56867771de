// Groups 1 to 69: the property sub-model of the phase option bound to the stream while its inlet
// is free. The free-water sub-models take the inlet's composition and enthalpy as their feed, the
// others the stream's own. Every binding is a group of its own, a loop over the element indices
// 1 to 1 when the sub-model exists and over none when it does not, so that an absent sub-model
// still uses up its numbers and groups.
#include "streams/material/stream_submodel_bindings.h"
#include "streams/polymer/polymer_groups.h"
#include "streams/polymer/polymer_stream_steps.h"

using namespace tolvane;

namespace {

// The bindings handed to it as the block of the sub-model `kind`: they exist as the stream's
// assignments make the sub-model's element.
template <class A>
auto Block(Model& m, RK_POLYMERSTREAM& s, A& array, const stream::SubModel& kind) {
    return [&m, &s, &array, &kind](auto... bindings) {
        sensor::Block(m, array, polymer::Selects(s, kind), Components(s), bindings...);
    };
}

} // namespace

void polymer::BindingGroups(RK_POLYMERSTREAM& s, Model& m) {
    using V = RK_PROPS_VAPOR;
    using L = RK_PROPS_LIQUID;
    namespace sub = stream::submodel;
    const stream::Feed own{s.ZN, Components(s), s.H};
    const stream::Feed inlet{s.IN_F.Z, Components(s.IN_F), s.IN_F.H};
    m.number(1);
    stream::SinglePhaseBindings<V>(Block(m, s, s.PVAP, sub::PVAP), s, own, &V::Y, &V::H, &V::RHO);
    stream::SinglePhaseBindings<L>(Block(m, s, s.PLIQ, sub::PLIQ), s, own, &L::X, &L::H, &L::RHO);
    m.number(11);
    stream::FreeWaterLiquidBindings(Block(m, s, s.PLIQW, sub::PLIQW), s, inlet);
    m.number(23);
    stream::TwoPhaseBindings(Block(m, s, s.PFLASH2, sub::PFLASH2), s, own);
    m.number(36);
    stream::ThreePhaseBindings<RK_PROPS_FLASH2W>(Block(m, s, s.PFLASH2W, sub::PFLASH2W), s, inlet);
    m.number(53);
    stream::ThreePhaseBindings<RK_PROPS_FLASH3>(Block(m, s, s.PFLASH3, sub::PFLASH3), s, own);
}
