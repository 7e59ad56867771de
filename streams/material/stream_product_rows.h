#pragma once
// The rows of a stream whose inlet is connected that the material and the polymer stream state
// alike, written once.
#include "frame/container.h"
#include "frame/vocabulary/components.h"
#include "streams/material/stream_terms.h"

namespace tolvane::stream {

// Component and mass flows, mass fractions, volume flow and density from the stream's own state.
template <class S> void DerivedFlows(S& s, Model& m) {
    const TXValue& c = Components(s);
    m.each(c, [&](const char* i) { m.eq(s.FCN(i), s.F * s.ZN(i)); });
    m.each(c, [&](const char* i) {
        m.eq(s.ZMN(i) * helper::Sum(c, Times(s.ZN, s.MWC)), s.ZN(i) * s.MWC(i));
    });
    m.each(c, [&](const char* i) { m.eq(s.FMCN(i), s.FCN(i) * s.MWC(i)); });
    m.eq(s.FM, helper::Sum(c, Of(s.FMCN)));
    m.eq(s.F, s.FV * s.RHO);
    m.eq(1.0, s.IN_F.V * s.RHO);
}

// The outlet's slip: the inlet's while a connection matches it, else 1.
template <class S> void MatchedSlip(S& s, Model& m) {
    m.when(
        s.IN_F.SLIP.ISMATCHED().Logical(), [&] { m.eq(s.OUT_P.SLIP, s.IN_F.SLIP); },
        [&] { m.res(-1.0 + s.OUT_P.SLIP); });
}

} // namespace tolvane::stream
