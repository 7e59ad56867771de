#pragma once
// The terms of the sums over catalyst sites and segments in the site attributes, each written
// once as a function of a reader and an element, so that an equation's reduction (helper::Sum)
// and the member that answers its value (helper::Sigma) are the same term.
#include "frame/vocabulary/set_sums.h"
#include "streams/polymer/polymer_stream.h"

namespace tolvane::polymer {

// A(i) over the sites.
template <class A> auto OfSite(A& a) {
    return [&a](auto read, int i) -> decltype(auto) { return read(a(i)); };
}
// A(i, name) over the sites: a port's site attribute.
template <class A> auto SiteAttribute(A& a, const char* name) {
    return [&a, name](auto read, int i) -> decltype(auto) { return read(a(i, name)); };
}
// A(segment, i, name) over the sites, at one segment.
template <class A> auto SiteAttributeAt(A& a, const char* segment, const char* name) {
    return [&a, segment, name](auto read, int i) -> decltype(auto) {
        return read(a(segment, i, name));
    };
}
// A(g, i, name) over the pairs of a segment g and a site i.
template <class A> auto PairAttribute(A& a, const char* name) {
    return [&a, name](auto read, const char* g, int i) -> decltype(auto) {
        return read(a(g, i, name));
    };
}
// A(g, site) over the segments g, at one site.
template <class A> auto AtSite(A& a, int site) {
    return [&a, site](auto read, const char* g) -> decltype(auto) { return read(a(g, site)); };
}
// F(g) * G(g) over the segments.
template <class F, class G> auto TimesTerm(F f, G g) {
    return [f, g](auto read, const char* segment) { return f(read, segment) * g(read, segment); };
}

} // namespace tolvane::polymer
