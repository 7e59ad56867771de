#pragma once
// The sets and terms of the material stream's sums and maxima. Each term is written once, as a
// function of a reader and an element, so that an equation's reduction (helper::Sum) and the
// member that answers its value (helper::Sigma) are the same term.
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/helper_members.h"
#include "frame/vocabulary/sets.h"
#include "streams/material/material_stream.h"

namespace tolvane::stream {

// A(j).
template <class A> auto Of(A& a) {
    return [&a](auto read, const char* j) -> decltype(auto) { return read(a(j)); };
}
// A(j) * B(j).
template <class A, class B> auto Times(A& a, B& b) {
    return [&a, &b](auto read, const char* j) { return read(a(j)) * read(b(j)); };
}
// A(j) / B(j).
template <class A, class B> auto Over(A& a, B& b) {
    return [&a, &b](auto read, const char* j) { return read(a(j)) / read(b(j)); };
}
// A(j) * S(j).M(i): the share of component i that the assay or blend j brings through A, with i
// the current element of the equation's loop.
template <class A, class S, class M> auto Part(A& a, S& models, M member, RK_StringSetIter& i) {
    return [&a, &models, member, &i](auto read, const char* j) {
        return read(a(j)) * read((models(j).*member)(i.Value()));
    };
}

inline const TXValue& FeedIndex(RK_MATERIALSTREAM& s) {
    return s.FEEDINDEX.Value();
}
inline const TXValue& FeedIndex1(RK_MATERIALSTREAM& s) {
    return s.FEEDINDEX1.Value();
}
// The feed names that are components.
inline TXValue FeedComponents(RK_MATERIALSTREAM& s) {
    return Intersection(s.FEEDINDEX.Value(), Components(s));
}
inline TXValue FeedComponents1(RK_MATERIALSTREAM& s) {
    return Intersection(s.FEEDINDEX1.Value(), Components(s));
}
// Component i when it is a feed name, else nothing.
inline TXValue FeedElement(RK_MATERIALSTREAM& s, RK_StringSetIter& i) {
    return Intersection(TXValue::StringSet({i.Value()}), s.FEEDINDEX.Value());
}
// The components that the stream and its inlet (its outlet) share.
inline TXValue InletShared(RK_MATERIALSTREAM& s) {
    return Intersection(Components(s), Components(s.IN_F));
}
inline TXValue OutletShared(RK_MATERIALSTREAM& s) {
    return Intersection(Components(s), Components(s.OUT_P));
}

// The assay (blend) names whose parts a sum can take: those that are feed names, so that the
// specified composition has an element for them, and that have their model. Every other name is
// reported and brings nothing.
TXValue AssayNames(RK_MATERIALSTREAM& s);
TXValue BlendNames(RK_MATERIALSTREAM& s);

// An iterator standing on one element: what the terms that read the element of an equation's
// loop (Part, FeedElement) take while the engine walks that loop by its elements.
class StandingOn {
public:
    explicit StandingOn(const char* element) : m_set(TXValue::StringSet({element})), m_at(m_set) {
        m_at.Next();
    }
    StandingOn(const StandingOn&) = delete;
    StandingOn& operator=(const StandingOn&) = delete;
    RK_StringSetIter& operator*() { return m_at; }

private:
    TXValue m_set;
    RK_StringSetIter m_at;
};

// The quantity of component i that the specified array `spec` assembles: its own element when i
// is a feed name, then the parts of the assays and of the blends through their compositions
// `assay` and `blend` (ZN, ZMN or ZVLSTDN), summed in that order.
template <class A, class MA, class MB>
auto Assembled(RK_MATERIALSTREAM& s, A& spec, MA assay, MB blend, RK_StringSetIter& i) {
    return helper::Sum(FeedElement(s, i), Of(spec)) +
           helper::Sum(AssayNames(s), Part(spec, s.ASSAYS, assay, i)) +
           helper::Sum(BlendNames(s), Part(spec, s.BLENDS, blend, i));
}

} // namespace tolvane::stream
