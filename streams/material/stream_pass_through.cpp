// The connection of the inlet to the outlet and the stream's own totals: its flow, pressure,
// temperature, enthalpy and composition from the inlet (or, under reverse flow and a negative
// flow, from the outlet's reverse-flow state), its molar weights and its mass density.
#include "procedures/transport/transport_procedures.h"
#include "procedures/utility/utility_procedures.h"
#include "properties/common/property_method.h"
#include "streams/material/stream_groups.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_terms.h"

namespace tolvane::stream {

namespace {

// The components that the stream and both ports hold: the only ones for which a row may name a
// stream element and an element of each port.
TXValue AllShared(RK_MATERIALSTREAM& s) {
    return Intersection(InletShared(s), Components(s.OUT_P));
}

// The components of the outlet that the inlet holds too.
TXValue PortsShared(RK_MATERIALSTREAM& s) {
    return Intersection(Components(s.OUT_P), Components(s.IN_F));
}

// Every outlet variable equals the inlet's.
void Normal(RK_MATERIALSTREAM& s, Model& m) {
    RK_MATERIALPORTRREV& o = s.OUT_P;
    RK_MATERIALPORTRREV& i = s.IN_F;
    m.eq(o.AV, i.AV);
    m.eq(o.F, i.F);
    m.eq(o.T, i.T);
    m.eq(o.P, i.P);
    m.each(PortsShared(s), [&](const char* c) { m.eq(o.Z(c), i.Z(c)); });
    m.eq(o.H, i.H);
    m.eq(o.V, i.V);
}

// A torn connection: the copies leave the outlet to the procedures. The composition copy takes
// the components both ports hold, in one order on both sides, so that every outlet fraction is
// the inlet's fraction of the same component whatever the ports' lists hold.
void Torn(RK_MATERIALSTREAM& s, Model& m) {
    const auto copy = [&](RK_VarParam& from, RK_VarParam& to, int id) {
        m.call(Procedure<RKProc_PCOPY1>(0,
                                        [&](auto& p) {
                                            p.Argument(from);
                                            p.Argument(to);
                                        }),
               id, 1);
    };
    RK_MATERIALPORTRREV& o = s.OUT_P;
    RK_MATERIALPORTRREV& i = s.IN_F;
    copy(i.AV, o.AV, 180833944);
    copy(i.F, o.F, 180834440);
    copy(i.T, o.T, 180834928);
    const TXValue shared = PortsShared(s);
    m.call(Procedure<RKProc_PCOPYZ>(0,
                                    [&](auto& p) {
                                        ArrayArgument(p, i.Z, shared);
                                        ArrayArgument(p, o.Z, shared);
                                    }),
           180835368, 1);
    copy(i.H, o.H, 180835904);
    copy(i.V, o.V, 180836408);
    m.when(
        is(s.PASSTHROUGH, "Tear_ForwardP"), [&] { copy(i.P, o.P, 180837048); },
        [&] { copy(o.P, i.P, 180837664); });
}

// A cut connection: each difference variable takes up the gap between the ports, and the
// outlet's AV is 1.
void Cut(RK_MATERIALSTREAM& s, Model& m) {
    RK_MATERIALPORTRREV& o = s.OUT_P;
    RK_MATERIALPORTRREV& i = s.IN_F;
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

// Under reverse flow the forward and the reverse-flow states pass through alike.
void BothWays(RK_MATERIALSTREAM& s, Model& m) {
    RK_MATERIALPORTRREV& o = s.OUT_P;
    RK_MATERIALPORTRREV& i = s.IN_F;
    const TXValue shared = PortsShared(s);
    m.eq(o.F, i.F);
    m.eq(o.P, i.P);
    m.eq(o.T, i.T);
    m.each(shared, [&](const char* c) { m.eq(o.Z(c), i.Z(c)); });
    m.eq(o.H, i.H);
    m.eq(o.V, i.V);
    m.eq(o.AV, i.AV);
    m.eq(o.TREV, i.TREV);
    m.eq(o.HREV, i.HREV);
    m.each(shared, [&](const char* c) { m.eq(o.ZREV(c), i.ZREV(c)); });
    m.eq(o.AVREV, i.AVREV);
}

// The temperature from the inlet; from the outlet's reverse-flow state while a connected inlet
// sees the flow run backwards.
void Temperature(RK_MATERIALSTREAM& s, Model& m) {
    m.when(
        !Connected(s.IN_F), [&] { m.eq(s.T, s.IN_F.T); },
        [&] {
            m.when(
                ReverseFlow(s),
                [&] {
                    m.ifNumber(26);
                    m.conditional(
                        s.F >= 0, [&] { m.eq(s.T, s.IN_F.T); }, [&] { m.eq(s.T, s.OUT_P.TREV); });
                },
                [&] { m.eq(s.T, s.IN_F.T); });
        });
}

// The enthalpy and the composition from the inlet, or, under reverse flow, from the outlet's
// reverse-flow state while the flow runs backwards. Under reverse flow both directions run over
// the components that the stream and both ports hold, so that either writes the same rows.
void EnthalpyAndComposition(RK_MATERIALSTREAM& s, Model& m) {
    const auto fromInlet = [&](const TXValue& components) {
        m.eq(s.H, s.IN_F.H);
        m.each(components, [&](const char* c) { m.eq(s.ZN(c), s.IN_F.Z(c)); });
    };
    m.when(
        ReverseFlow(s),
        [&] {
            const TXValue shared = AllShared(s);
            m.ifNumber(28);
            m.conditional(
                s.F >= 0, [&] { fromInlet(shared); },
                [&] {
                    m.eq(s.H, s.OUT_P.HREV);
                    m.each(shared, [&](const char* c) { m.eq(s.ZN(c), s.OUT_P.ZREV(c)); });
                });
        },
        [&] { fromInlet(InletShared(s)); });
}

} // namespace

void PassThroughGroups(RK_MATERIALSTREAM& s, Model& m) {
    // Under reverse flow the connection passes both states whatever PASSTHROUGH says; any text
    // but the normal and torn ones cuts it.
    m.number(135);
    m.when(
        !ReverseFlow(s),
        [&] {
            m.when(
                is(s.PASSTHROUGH, "Normal"), [&] { Normal(s, m); },
                [&] {
                    m.when(
                        is(s.PASSTHROUGH, "Tear_ForwardP") || is(s.PASSTHROUGH, "Tear_ReverseP"),
                        [&] { Torn(s, m); }, [&] { Cut(s, m); });
                });
        },
        [&] { BothWays(s, m); });
    m.number(170);
    m.eq(s.F, s.IN_F.F);
    m.eq(s.P, s.IN_F.P);
    Temperature(s, m);
    EnthalpyAndComposition(s, m);
    m.number(182);
    const TXValue& components = Components(s);
    m.call(Procedure<RKProc_PMOLWEIGHTS>(0, s.ComponentList(),
                                         [&](auto& p) { ArrayArgument(p, s.MWC, components); }),
           180850232, 1);
    m.call(Procedure<RKProc_PMOLWEIGHT>(0, s.ComponentList(),
                                        [&](auto& p) {
                                            ArrayArgument(p, s.ZN, components);
                                            p.Argument(s.MW);
                                        }),
           180850744, 0);
    m.eq(s.RHOM, s.RHO * s.MW);
}

} // namespace tolvane::stream
