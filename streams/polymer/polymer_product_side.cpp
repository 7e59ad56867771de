// Groups 80 and 81: the product side of a stream fed through its inlet, and the abscissa of the
// sampled distribution.
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/material/stream_product_rows.h"
#include "streams/material/stream_shared_rows.h"
#include "streams/polymer/polymer_groups.h"
#include "streams/polymer/polymer_inlet_terms.h"

using namespace tolvane;

namespace {

// The stream's total `flow` is its specified total, scaled by the inlet's availability while
// the total is given.
void SpecifiedTotal(RK_POLYMERSTREAM& s, Model& m, RK_VarParam& flow, RK_REALVARIABLE& total) {
    m.when(
        stream::GivenTotal(total), [&] { m.eq(flow, total * s.IN_F.AV); },
        [&] { m.eq(flow, total); });
}

// The point i of the distribution from the inlet's segment flows `flows` and their scale.
template <class Flows>
void MassAbscissa(RK_POLYMERSTREAM& s, Model& m, int i, Flows flows, const char* scale) {
    m.eq(helper::Sum(s.SEGMENTS.Value(), flows), element(i) / (1e-5 + s.N(i) * s.POLSCALES(scale)));
}

} // namespace

void polymer::ProductSideGroups(RK_POLYMERSTREAM& s, Model& m) {
    m.number(164);
    m.when(Connected(s.IN_F) && !is(s.PASSTHROUGH, "Cut"), [&] {
        stream::DerivedFlows(s, m);
        m.number(170);
        SpecifiedTotal(s, m, s.F, s.FR);
        SpecifiedTotal(s, m, s.FM, s.FMR);
        m.number(174);
        stream::MatchedSlip(s, m);
    });
    m.number(176);
    m.each(s.RSET, [&](int i) {
        m.when(
            is(*s.DISTTYPE, "CLD"), [&] { m.eq(s.N(i), element(i)); },
            [&] {
                m.when(
                    s.SITES.Size() == 0,
                    [&] { MassAbscissa(s, m, i, InletSegment(s, "SFLOW"), "SFLOW"); },
                    [&] { MassAbscissa(s, m, i, InletSegmentOverSites(s, "SSFLOW"), "SSFLOW"); });
            });
    });
}

TOLVANE_POLYMERSTREAM_PRODUCT_SUMS(TOLVANE_POLYMERSTREAM_DEFINE_SUM)
