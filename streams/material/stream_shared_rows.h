#pragma once
// Rows and tests that the feed specification and the outlet side of the material stream state
// alike, written once.
#include "frame/container.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/property_method.h"
#include "streams/material/stream_terms.h"

namespace tolvane::stream {

// A specified total counts as given when the user fixed it or a connection supplies it.
inline bool GivenTotal(RK_REALVARIABLE& total) {
    return total.CurrSpec() == RK_FIXED || total.ISCONNECTED().Logical();
}

// The row `form(factor)` with the inlet's availability as the factor while `total` is not
// negative, and with the outlet's reverse availability while it is: one conditional row.
template <class Form>
void DirectedRow(RK_MATERIALSTREAM& s, Model& m, RK_VarParam& total, const Form& form) {
    m.add(If(total >= 0, form(s.IN_F.AV), form(s.OUT_P.AVREV)));
}

// The specified feed on true components against the composition `z` that a port carries (over
// the components `shared` with it): the total, each component less the chemistry's generation,
// and the molar weight of the feed by the call `id`.
template <class Z>
void TrueComponentRows(RK_MATERIALSTREAM& s, Model& m, const TXValue& shared, Z& z, int id) {
    const TXValue& c = Components(s);
    m.eq(s.FR, s.F_T * (1.0 - helper::Sum(c, Of(s.GEN))));
    m.each(Intersection(shared, c),
           [&](const char* i) { m.eq(s.FR * s.ZR_N(i), s.F_T * (z(i) - s.GEN(i))); });
    m.call(Procedure<RKProc_PMOLWEIGHT>(0, s.ComponentList(),
                                        [&](auto& p) {
                                            ArrayArgument(p, s.ZR_N, c);
                                            p.Argument(s.MW_A);
                                        }),
           id, 0);
}

} // namespace tolvane::stream
