// Groups 70 to 78: the outlet tied to, torn from or cut from the inlet by PASSTHROUGH, the
// stream's flow, state and composition tied to the outlet, its molar weights and its mass density.
#include "streams/material/stream_connection.h"
#include "streams/polymer/polymer_groups.h"

using namespace tolvane;

namespace {

// The generator ids of the torn connection's copies.
constexpr stream::TearCalls kPolymerTearCalls{181216320, 181216808, 181217296, 181217736,
                                              181218272, 181218776, 181219416, 181220032};

} // namespace

void polymer::PassThroughGroups(RK_POLYMERSTREAM& s, Model& m) {
    m.number(70);
    stream::Connection(s, m, kPolymerTearCalls);
    m.number(94);
    m.eq(s.F, s.OUT_P.F);
    m.eq(s.T, s.OUT_P.T);
    m.eq(s.P, s.OUT_P.P);
    m.each(stream::OutletShared(s), [&](const char* c) { m.eq(s.ZN(c), s.OUT_P.Z(c)); });
    m.eq(s.H, s.OUT_P.H);
    m.number(99);
    stream::MolarWeights(s, m, 181226480, 181226992);
}
