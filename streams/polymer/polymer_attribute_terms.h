#pragma once
// What the polymer attribute equations share: the test of an attribute's selection, the scale of
// an attribute, the inlet's mass flow of a set of components, and the statements that stand
// word for word in more than one branch of the attribute group.
#include "frame/container.h"
#include "frame/vocabulary/sets.h"
#include "streams/polymer/polymer_stream.h"

namespace tolvane::polymer {

// Whether the attribute `name` is an element of the stream's attribute set `set`.
inline bool Selected(const RK_STRINGSET& set, const char* name) {
    return set_contains(name, &set.Value()) != 0;
}

// Whether both attributes of a pair are elements of `set`.
inline bool BothSelected(const RK_STRINGSET& set, const char* first, const char* second) {
    return Selected(set, first) && Selected(set, second);
}

// The scale of the attribute `name`: a port attribute times its scale is the stream's quantity.
inline RK_REALPARAMETER& Scale(RK_POLYMERSTREAM& s, const char* name) {
    return s.POLSCALES(name);
}

// The elements that the outlet's and the inlet's `set` have in common: what a tie of the ports'
// attributes runs over.
template <class Set> TXValue PortsCommon(RK_POLYMERSTREAM& s, Set RK_MATERIALPORTRP::*set) {
    return Intersection((s.OUT_P.*set).Value(), (s.IN_F.*set).Value());
}

// The inlet's mass flow of component c, IN_F.Z(c) * IN_F.F * MWC(c): the term of a sum over the
// polymer or the catalyst components (helper::Sum for the statement, helper::Sigma for a value).
inline auto InletMassFlowTerm(RK_POLYMERSTREAM& s) {
    return [&s](auto read, const char* c) {
        return read(s.IN_F.Z(c)) * read(s.IN_F.F) * read(s.MWC(c));
    };
}

// rate = the inlet's mass flow of `components` (the sum of InletMassFlowTerm): one statement, a
// single row for the whole set, so that two or more components do not each fix the same rate;
// no row for an empty set.
void InletMassFlow(RK_POLYMERSTREAM& s, Model& m, RK_FLOW_MASS& rate,
                   const RK_STRINGSET& components);

// The outlet's catalyst attributes tied to the inlet's, over the attributes and sites both ports
// carry: two statements.
void CatalystTies(RK_POLYMERSTREAM& s, Model& m);

// The inlet's catalyst attributes from the stream's site fractions: the potential and dead sites,
// then the vacant and inhibited sites per site, each statement while its attribute is selected
// (attribute = fraction * MAX_SITES / scale): four statements.
void CatalystSiteFractions(RK_POLYMERSTREAM& s, Model& m);

// The inlet's initiator attributes per site from the stream's initiator flows (attribute = 1e9 *
// flow, no scale), each statement while its attribute is selected: three statements.
void InitiatorFlows(RK_POLYMERSTREAM& s, Model& m);

} // namespace tolvane::polymer
