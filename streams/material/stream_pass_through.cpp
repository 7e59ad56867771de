// The connection of the inlet to the outlet and the stream's own totals: its flow, pressure,
// temperature, enthalpy and composition from the inlet (or, under reverse flow and a negative
// flow, from the outlet's reverse-flow state), its molar weights and its mass density.
#include "streams/material/stream_connection.h"
#include "streams/material/stream_groups.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_terms.h"

namespace tolvane::stream {

namespace {

// The generator ids of the torn connection's copies.
constexpr TearCalls kTearCalls{180833944, 180834440, 180834928, 180835368,
                               180835904, 180836408, 180837048, 180837664};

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
        !ReverseFlow(s), [&] { Connection(s, m, kTearCalls); }, [&] { BothWays(s, m); });
    m.number(170);
    m.eq(s.F, s.IN_F.F);
    m.eq(s.P, s.IN_F.P);
    Temperature(s, m);
    EnthalpyAndComposition(s, m);
    m.number(182);
    MolarWeights(s, m, 180850232, 180850744);
}

} // namespace tolvane::stream
