// Groups 1 to 134: each selected property sub-model bound to the stream. A forward sub-model takes
// the stream's temperature and pressure and the inlet's composition and enthalpy, and hands its
// phase results to the stream; a reverse-flow twin takes the outlet's reverse-flow state at the
// stream's pressure. Every binding is a group of its own, a loop over the element indices 1 to 1
// when the sub-model exists and over none when it does not, so that an absent sub-model still
// uses up its numbers and groups.
#include "frame/vocabulary/numbering.h"
#include "streams/material/stream_groups.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_submodel_bindings.h"

namespace tolvane::stream {
namespace {

using sensor::Block;
using sensor::Composition;
using sensor::Scalar;

// A block of bindings of the sub-model `kind`; a generation binding (Composition) runs over the
// components that the sub-model shares with the stream. The sub-model's existence test is one
// condition on parameters of the stream's text: it takes its "RK_If" number in the first
// binding's loop, whose group it shares, and submits nothing.
template <class A, class F, class... B>
void Bindings(Model& m, RK_MATERIALSTREAM& s, A& array, const SubModel& kind, bool reverse, F first,
              B... bindings) {
    const bool exists = Selects(s, kind, reverse);
    const auto tested = [exists, first](Model& m, auto& e, const TXValue& c) {
        m.when(exists, [&] { first(m, e, c); });
    };
    Block(m, array, exists, Components(s), tested, bindings...);
}

// The bindings handed to it as the block of the sub-model `kind`, forward.
template <class A> auto Forward(Model& m, RK_MATERIALSTREAM& s, A& array, const SubModel& kind) {
    return [&m, &s, &array, &kind](auto... bindings) {
        Bindings(m, s, array, kind, false, bindings...);
    };
}

// A reverse-flow twin: its temperature, composition and enthalpy are the outlet's reverse-flow
// values, its pressure the stream's; `extra` are the bindings that follow. The twins stand under
// one test of reverse flow itself, whose number the first twin takes within its first binding.
template <class E, class A, class C, class H, class... B>
void Reverse(Model& m, RK_MATERIALSTREAM& s, A& array, const SubModel& kind, bool first, C E::*z,
             H E::*h, B... extra) {
    const auto temperature = [first, t = Scalar(&E::T, s.OUT_P.TREV)](Model& m, E& e,
                                                                      const TXValue& c) {
        if (first) ReserveConditions(m, 1);
        t(m, e, c);
    };
    Bindings(m, s, array, kind, true, temperature, Scalar(&E::P, s.P),
             BindOver(z, s.OUT_P.ZREV, Components(s.OUT_P)), Scalar(h, s.OUT_P.HREV), extra...);
}

} // namespace

void BindingGroups(RK_MATERIALSTREAM& s, Model& m) {
    using V = RK_PROPS_VAPOR;
    using L = RK_PROPS_LIQUID;
    using W = RK_PROPS_LWE;
    using F2 = RK_PROPS_FLASH2;
    using E = RK_PROPS_EFLASH;
    const TXValue& inlet = Components(s.IN_F);
    const Feed feed{s.IN_F.Z, inlet, s.IN_F.H};
    m.number(1);
    m.ifNumber(1);
    SinglePhaseBindings<V>(Forward(m, s, s.PVAP, submodel::PVAP), s, feed, &V::Y, &V::H, &V::RHO);
    SinglePhaseBindings<E>(Forward(m, s, s.PEVAP, submodel::PEVAP), s, feed, &E::Y, &E::HV,
                           &E::RHOV);
    SinglePhaseBindings<L>(Forward(m, s, s.PLIQ, submodel::PLIQ), s, feed, &L::X, &L::H, &L::RHO);
    m.number(16);
    Bindings(m, s, s.PELIQ, submodel::PELIQ, false, Scalar(&E::T, s.T), Scalar(&E::P, s.P),
             BindOver(&E::XS, s.IN_F.Z, inlet), Scalar(&E::RHOLS, s.RHO), Scalar(&E::RHOL, s.RHO_A),
             Scalar(&E::HLS, s.IN_F.H), Composition(&E::GEN, s.GEN));
    m.number(23);
    FreeWaterLiquidBindings(Forward(m, s, s.PLIQW, submodel::PLIQW), s, feed);
    m.number(35);
    TwoPhaseBindings(Forward(m, s, s.PFLASH2, submodel::PFLASH2), s, feed);
    m.number(48);
    Bindings(m, s, s.PEFLASH2, submodel::PEFLASH2, false, Scalar(&E::T, s.T), Scalar(&E::P, s.P),
             BindOver(&E::ZT, s.IN_F.Z, inlet), BindOver(&E::XS, s.X, s.LCOMPS.Value()),
             BindOver(&E::Y, s.Y, s.VCOMPS.Value()), Scalar(&E::VF, s.VF), Scalar(&E::VFR, s.VFR),
             Scalar(&E::LSF, s.LF), Scalar(&E::HT, s.IN_F.H), Scalar(&E::RHOV, s.RHOV),
             Scalar(&E::RHOLS, s.RHOL), Scalar(&E::RHOL, s.RHO_A), Scalar(&E::MWV, s.MWV),
             Scalar(&E::MWLS, s.MWL), Composition(&E::GEN, s.GEN));
    m.number(63);
    ThreePhaseBindings<RK_PROPS_FLASH2W>(Forward(m, s, s.PFLASH2W, submodel::PFLASH2W), s, feed);
    ThreePhaseBindings<RK_PROPS_FLASH3>(Forward(m, s, s.PFLASH3, submodel::PFLASH3), s, feed);
    m.number(97);
    m.ifNumber(10);
    Reverse(m, s, s.PVAP_REV, submodel::PVAP, true, &V::Y, &V::H);
    Reverse(m, s, s.PEVAP_REV, submodel::PEVAP, false, &E::Y, &E::HV);
    Reverse(m, s, s.PLIQ_REV, submodel::PLIQ, false, &L::X, &L::H);
    Reverse(m, s, s.PELIQ_REV, submodel::PELIQ, false, &E::XS, &E::HLS,
            Composition(&E::GEN, s.GEN));
    Reverse(m, s, s.PLIQW_REV, submodel::PLIQW, false, &W::Z, &W::H);
    Reverse(m, s, s.PFLASH2_REV, submodel::PFLASH2, false, &F2::Z, &F2::H);
    Reverse(m, s, s.PEFLASH2_REV, submodel::PEFLASH2, false, &E::ZT, &E::HT,
            Composition(&E::GEN, s.GEN));
    Reverse(m, s, s.PFLASH2W_REV, submodel::PFLASH2W, false, &RK_PROPS_FLASH2W::Z,
            &RK_PROPS_FLASH2W::H);
    Reverse(m, s, s.PFLASH3_REV, submodel::PFLASH3, false, &RK_PROPS_FLASH3::Z,
            &RK_PROPS_FLASH3::H);
    m.number(135);
    m.ifNumber(20);
}

} // namespace tolvane::stream
