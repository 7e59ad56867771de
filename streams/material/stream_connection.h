#pragma once
// The connection of a stream's inlet to its outlet and its molar weights, which the material and
// the polymer stream share: the outlet tied to the inlet, torn from it through copy procedures,
// or cut from it with the gaps left to difference variables; the component and mixture molar
// weights through their procedures, and the mass density.
#include "frame/vocabulary/options.h"
#include "procedures/transport/transport_procedures.h"
#include "procedures/utility/utility_procedures.h"
#include "properties/common/property_method.h"
#include "streams/material/stream_terms.h"

namespace tolvane::stream {

// The components of the outlet that the inlet holds too.
template <class S> TXValue PortsShared(S& s) {
    return Intersection(Components(s.OUT_P), Components(s.IN_F));
}

// The components that the stream and both ports hold: the only ones for which a row may name a
// stream element and an element of each port.
template <class S> TXValue AllShared(S& s) {
    return Intersection(InletShared(s), Components(s.OUT_P));
}

// Every outlet variable equals the inlet's.
template <class S> void Normal(S& s, Model& m) {
    auto& o = s.OUT_P;
    auto& i = s.IN_F;
    m.eq(o.AV, i.AV);
    m.eq(o.F, i.F);
    m.eq(o.T, i.T);
    m.eq(o.P, i.P);
    m.each(PortsShared(s), [&](const char* c) { m.eq(o.Z(c), i.Z(c)); });
    m.eq(o.H, i.H);
    m.eq(o.V, i.V);
}

// The generator ids of a torn connection's copies, in their order.
struct TearCalls {
    int av, f, t, z, h, v, forwardP, reverseP;
};

// A torn connection: the copies leave the outlet to the procedures. The composition copy takes
// the components both ports hold, in one order on both sides, so that every outlet fraction is
// the inlet's fraction of the same component whatever the ports' lists hold.
template <class S> void Torn(S& s, Model& m, const TearCalls& ids) {
    const auto copy = [&](RK_VarParam& from, RK_VarParam& to, int id) {
        m.call(Procedure<RKProc_PCOPY1>(0,
                                        [&](auto& p) {
                                            p.Argument(from);
                                            p.Argument(to);
                                        }),
               id, 1);
    };
    auto& o = s.OUT_P;
    auto& i = s.IN_F;
    copy(i.AV, o.AV, ids.av);
    copy(i.F, o.F, ids.f);
    copy(i.T, o.T, ids.t);
    const TXValue shared = PortsShared(s);
    m.call(Procedure<RKProc_PCOPYZ>(0,
                                    [&](auto& p) {
                                        ArrayArgument(p, i.Z, shared);
                                        ArrayArgument(p, o.Z, shared);
                                    }),
           ids.z, 1);
    copy(i.H, o.H, ids.h);
    copy(i.V, o.V, ids.v);
    m.when(
        is(s.PASSTHROUGH, "Tear_ForwardP"), [&] { copy(i.P, o.P, ids.forwardP); },
        [&] { copy(o.P, i.P, ids.reverseP); });
}

// A cut connection: each difference variable takes up the gap between the ports, and the
// outlet's AV is 1.
template <class S> void Cut(S& s, Model& m) {
    auto& o = s.OUT_P;
    auto& i = s.IN_F;
    const auto gap = [&](auto& difference, auto& out, auto& in) { m.res(difference + (out - in)); };
    gap(s.AV_DIFF, o.AV, i.AV);
    m.res(-1.0 + o.AV);
    gap(s.F_DIFF, o.F, i.F);
    gap(s.T_DIFF, o.T, i.T);
    gap(s.P_DIFF, o.P, i.P);
    m.each(AllShared(s), [&](const char* c) { gap(s.Z_DIFF(c), o.Z(c), i.Z(c)); });
    gap(s.H_DIFF, o.H, i.H);
    gap(s.V_DIFF, o.V, i.V);
    gap(s.SLIP_DIFF, o.SLIP, i.SLIP);
}

// The connection by PASSTHROUGH: tied, torn or, by any other text, cut.
template <class S> void Connection(S& s, Model& m, const TearCalls& ids) {
    m.when(
        is(s.PASSTHROUGH, "Normal"), [&] { Normal(s, m); },
        [&] {
            m.when(
                is(s.PASSTHROUGH, "Tear_ForwardP") || is(s.PASSTHROUGH, "Tear_ReverseP"),
                [&] { Torn(s, m, ids); }, [&] { Cut(s, m); });
        });
}

// The component molar weights and the mixture's from the stream's composition through their
// procedures (generator ids `components` and `mixture`), and the mass density.
template <class S> void MolarWeights(S& s, Model& m, int components, int mixture) {
    const TXValue& all = Components(s);
    m.call(Procedure<RKProc_PMOLWEIGHTS>(0, s.ComponentList(),
                                         [&](auto& p) { ArrayArgument(p, s.MWC, all); }),
           components, 1);
    m.call(Procedure<RKProc_PMOLWEIGHT>(0, s.ComponentList(),
                                        [&](auto& p) {
                                            ArrayArgument(p, s.ZN, all);
                                            p.Argument(s.MW);
                                        }),
           mixture, 0);
    m.eq(s.RHOM, s.RHO * s.MW);
}

} // namespace tolvane::stream
