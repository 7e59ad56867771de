#pragma once
// The bindings of the plain property sub-models to a stream, which the material and the polymer
// stream share: each sub-model's members in their order, each bound to the stream's member of the
// same meaning. Where a sub-model's feed comes from (its composition and its enthalpy) is the
// stream's to say; `block` states the bindings it is handed as one block of groups.
#include "sensor/sensor_terms.h"
#include "streams/material/material_stream.h"

namespace tolvane::stream {

// The source of a sub-model's feed: a composition over a component set, and an enthalpy.
template <class Z, class H> struct Feed {
    Z& z;
    const TXValue& components;
    H& h;
};

// A composition binding over the components that the sub-model shares with `other`, in the
// order of the sub-model's: S.V(c) - W(c).
template <class E, class V, class W> auto BindOver(V E::*member, W& own, const TXValue& other) {
    return [member, &own, &other](Model& m, E& e, const TXValue&) {
        sensor::Composition(member, own)(m, e, other);
    };
}

// A vapour or liquid sub-model: its composition and enthalpy are the feed's, its density the
// stream's.
template <class E, class Block, class S, class F, class C, class H, class R>
void SinglePhaseBindings(Block block, S& s, const F& feed, C E::*z, H E::*h, R E::*rho) {
    using sensor::Scalar;
    block(Scalar(&E::T, s.T), Scalar(&E::P, s.P), BindOver(z, feed.z, feed.components),
          Scalar(h, feed.h), Scalar(rho, s.RHO));
}

// A liquid with free water.
template <class Block, class S, class F>
void FreeWaterLiquidBindings(Block block, S& s, const F& feed) {
    using sensor::Scalar;
    using W = RK_PROPS_LWE;
    block(Scalar(&W::T, s.T), Scalar(&W::P, s.P), BindOver(&W::Z, feed.z, feed.components),
          BindOver(&W::X1, s.X1, s.L1COMPS.Value()), BindOver(&W::X2, s.X2, s.L2COMPS.Value()),
          Scalar(&W::LF1, s.LF1), Scalar(&W::LF2, s.LF2), Scalar(&W::H, feed.h),
          Scalar(&W::RHOL1, s.RHOL1), Scalar(&W::RHOL2, s.RHOL2), Scalar(&W::MWL1, s.MWL1),
          Scalar(&W::MWL2, s.MWL2));
}

// A flash with a vapour and a liquid.
template <class Block, class S, class F> void TwoPhaseBindings(Block block, S& s, const F& feed) {
    using sensor::Scalar;
    using F2 = RK_PROPS_FLASH2;
    block(Scalar(&F2::T, s.T), Scalar(&F2::P, s.P), BindOver(&F2::Z, feed.z, feed.components),
          BindOver(&F2::X, s.X, s.LCOMPS.Value()), BindOver(&F2::Y, s.Y, s.VCOMPS.Value()),
          Scalar(&F2::VF, s.VF), Scalar(&F2::VFR, s.VFR), Scalar(&F2::LF, s.LF),
          Scalar(&F2::H, feed.h), Scalar(&F2::RHOV, s.RHOV), Scalar(&F2::RHOL, s.RHOL),
          Scalar(&F2::MWV, s.MWV), Scalar(&F2::MWL, s.MWL));
}

// A flash with a vapour and two liquids (free water or a second liquid), the same for both.
template <class E, class Block, class S, class F>
void ThreePhaseBindings(Block block, S& s, const F& feed) {
    using sensor::Scalar;
    block(Scalar(&E::T, s.T), Scalar(&E::P, s.P), BindOver(&E::Z, feed.z, feed.components),
          BindOver(&E::X1, s.X1, s.L1COMPS.Value()), BindOver(&E::X2, s.X2, s.L2COMPS.Value()),
          BindOver(&E::Y, s.Y, s.VCOMPS.Value()), Scalar(&E::VF, s.VF), Scalar(&E::VFR, s.VFR),
          Scalar(&E::LF1, s.LF1), Scalar(&E::LF2, s.LF2), Scalar(&E::H, feed.h),
          Scalar(&E::RHOV, s.RHOV), Scalar(&E::RHOL1, s.RHOL1), Scalar(&E::RHOL2, s.RHOL2),
          Scalar(&E::MWV, s.MWV), Scalar(&E::MWL1, s.MWL1), Scalar(&E::MWL2, s.MWL2));
}

} // namespace tolvane::stream
