#pragma once
// The terms of the derived attributes of a connected inlet that no other family uses, each
// written once as a function of a reader and the element of its sum, so that an equation's
// reduction (helper::Sum) and the member that answers its value (helper::Sigma) are the same
// term. The others come from the material stream's terms (stream_terms.h), the inlet's
// (polymer_inlet_terms.h) and the sites' (polymer_site_terms.h).
#include "frame/vocabulary/set_sums.h"
#include "streams/material/stream_terms.h"
#include "streams/polymer/polymer_inlet_terms.h"
#include "streams/polymer/polymer_site_terms.h"

namespace tolvane::polymer {

// IN_F.POLSITESEG(j, site, attribute) over the segments j, at one site.
inline auto InletSegmentAtSite(RK_POLYMERSTREAM& s, const char* attribute, int site) {
    return [&s, attribute, site](auto read, const char* j) -> decltype(auto) {
        return read(s.IN_F.POLSITESEG(j, site, attribute));
    };
}
// A(segment, j) over the sites j, at one segment.
template <class A> auto AtSegment(A& a, const char* segment) {
    return [&a, segment](auto read, int j) -> decltype(auto) { return read(a(segment, j)); };
}

} // namespace tolvane::polymer
