#pragma once
// What the sensor's equations and its helper members share: the terms of its sums, and the
// binding of a property sub-model's members to the sensor's.
#include "frame/engine/model.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/helper_members.h"
#include "frame/vocabulary/options.h"
#include "sensor/strmsensor.h"

namespace tolvane::sensor {

// The phase options, each of which selects one property sub-model.
inline constexpr const char* kVaporOnly = "Vapor-Only";
inline constexpr const char* kLiquidOnly = "Liquid-Only";
inline constexpr const char* kLiquidFreeWater = "Liquid-FreeWater";
inline constexpr const char* kVaporLiquid = "Vapor-Liquid";
inline constexpr const char* kVaporLiquidFreeWater = "Vapor-Liquid-FreeWater";
inline constexpr const char* kVaporLiquidLiquid = "Vapor-Liquid-Liquid";

// Whether the sub-model of the phase option exists: the sensor computes phase properties and
// `VALIDPHASES` is that option.
inline bool Selects(const RK_STRMSENSOR& s, const char* phase) {
    return is(s.VALIDPHASES, phase) && is(s.CALCPHASEPROPS, "Yes");
}

// The stream's molar weight, term by component: MWC(c) * Z(c).
inline auto MolarMass(RK_STRMSENSOR& s) {
    return [&s](auto read, const char* c) -> decltype(auto) {
        return read((*s.MWC)(c)) * read((*s.Z)(c));
    };
}
// The cumulative total mole flow, term by component: FCCUM(c).
inline auto CumulativeMoles(RK_STRMSENSOR& s) {
    return [&s](auto read, const char* c) -> decltype(auto) { return read(s.FCCUM(c)); };
}
// The cumulative total mass flow, term by component: FMCCUM(c).
inline auto CumulativeMass(RK_STRMSENSOR& s) {
    return [&s](auto read, const char* c) -> decltype(auto) { return read(s.FMCCUM(c)); };
}

// One binding group of a sub-model block: the member of the sub-model element S equated to the
// sensor's W, S.V - W.
template <class E, class V, class W> auto Scalar(V E::*member, W& own) {
    return [member, &own](Model& m, E& s, const TXValue&) { m.eq(s.*member, own); };
}
// A composition binding: S.V(c) - W(c) for every component that S and the sensor share, in the
// order of S's components.
template <class E, class V, class W> auto Composition(V E::*member, W& own) {
    return [member, &own](Model& m, E& s, const TXValue& components) {
        m.each(Intersection(Components(s), components),
               [&](const char* c) { m.eq((s.*member)(c), own(c)); });
    };
}

// A sub-model block: each binding is a group of its own, a loop over the element indices 1 to 1
// when the sub-model exists and over none when it does not.
template <class A, class... B>
void Block(Model& m, A& array, bool exists, const TXValue& components, B... bindings) {
    const RK_IntSetValue range(1, exists ? 1 : 0);
    (m.each(range.Value(), [&](int i) { bindings(m, array(i), components); }), ...);
}

// The bindings of a vapour or liquid sub-model: its one composition is the stream's, its density
// and molar weight are the mixture's.
template <class E, class A, class C>
void SinglePhaseBlock(Model& m, RK_STRMSENSOR& s, A& array, bool exists, const TXValue& c,
                      C E::*composition) {
    Block(m, array, exists, c, Scalar(&E::T, s.TFLASH), Scalar(&E::P, *s.P),
          Composition(composition, *s.Z), Scalar(&E::H, *s.H), Scalar(&E::RHO, s.RHO),
          Scalar(&E::MW, s.MW));
}

// The bindings of a free-water or three-phase flash sub-model, the same for both.
template <class E, class A>
void ThreePhaseBlock(Model& m, RK_STRMSENSOR& s, A& array, bool exists, const TXValue& c) {
    Block(m, array, exists, c, Scalar(&E::T, s.TFLASH), Scalar(&E::P, *s.P),
          Composition(&E::Z, *s.Z), Composition(&E::X1, s.X1), Composition(&E::X2, s.X2),
          Composition(&E::Y, s.Y), Scalar(&E::VF, s.VF), Scalar(&E::LF1, s.LF1),
          Scalar(&E::LF2, s.LF2), Scalar(&E::H, *s.H), Scalar(&E::HL1, s.HL1),
          Scalar(&E::HL2, s.HL2), Scalar(&E::HV, s.HV), Scalar(&E::RHOV, s.RHOV),
          Scalar(&E::RHOL1, s.RHOL1), Scalar(&E::RHOL2, s.RHOL2), Scalar(&E::MWV, s.MWV),
          Scalar(&E::MWL1, s.MWL1), Scalar(&E::MWL2, s.MWL2));
}

} // namespace tolvane::sensor
