#pragma once
// The terms of the polymer stream's sums over its inlet's polymer attributes, each written once
// for the equation's reduction and the sum member alike (streams/material/stream_terms.h).
#include "frame/vocabulary/helper_members.h"
#include "streams/polymer/polymer_stream.h"

namespace tolvane::polymer {

// A sum inside a term: the engine's reduction while the term is read as operands, the value while
// it is read as values.
template <class Term> auto SumAs(helper::AsOperand, const TXValue& set, Term term) {
    return helper::Sum(set, term);
}
template <class Term> double SumAs(helper::AsValue, const TXValue& set, Term term) {
    return helper::Sigma(set, term);
}

// IN_F.POLSEG(j, attribute) over the segments j.
inline auto InletSegment(RK_POLYMERSTREAM& s, const char* attribute) {
    return [&s, attribute](auto read, const char* j) -> decltype(auto) {
        return read(s.IN_F.POLSEG(j, attribute));
    };
}
// IN_F.POLSITE(k, attribute) over the sites k.
inline auto InletSite(RK_POLYMERSTREAM& s, const char* attribute) {
    return [&s, attribute](auto read, int k) -> decltype(auto) {
        return read(s.IN_F.POLSITE(k, attribute));
    };
}
// IN_F.POLSITESEG(segment, k, attribute) over the sites k.
inline auto InletSiteSegment(RK_POLYMERSTREAM& s, const char* segment, const char* attribute) {
    return [&s, segment, attribute](auto read, int k) -> decltype(auto) {
        return read(s.IN_F.POLSITESEG(segment, k, attribute));
    };
}
// The sum over the sites of IN_F.POLSITESEG(j, k, attribute), over the segments j.
inline auto InletSegmentOverSites(RK_POLYMERSTREAM& s, const char* attribute) {
    return [&s, attribute](auto read, const char* j) {
        return SumAs(read, s.SITES.Value(), InletSiteSegment(s, j, attribute));
    };
}

} // namespace tolvane::polymer
