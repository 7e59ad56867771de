#pragma once
// The sets and terms of the material stream's sums and maxima. Each term is written once, as a
// function of a reader and an element, so that an equation's reduction (helper::Sum) and the
// member that answers its value (helper::Sigma) are the same term.
#include "frame/container.h"
#include "frame/printer.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/helper_members.h"
#include "frame/vocabulary/sets.h"
#include "streams/material/material_stream.h"

#include <string>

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

// The stream's feed sets, of the material and the polymer stream alike.
template <class S> const TXValue& FeedIndex(S& s) {
    return s.FEEDINDEX.Value();
}
template <class S> const TXValue& FeedIndex1(S& s) {
    return s.FEEDINDEX1.Value();
}
// The feed names that are components.
template <class S> TXValue FeedComponents(S& s) {
    return Intersection(s.FEEDINDEX.Value(), Components(s));
}
template <class S> TXValue FeedComponents1(S& s) {
    return Intersection(s.FEEDINDEX1.Value(), Components(s));
}
// Component i when it is a feed name, else nothing.
template <class S> TXValue FeedElement(S& s, RK_StringSetIter& i) {
    return Intersection(TXValue::StringSet({i.Value()}), s.FEEDINDEX.Value());
}
// The components that the stream and its inlet (its outlet) share.
template <class S> TXValue InletShared(S& s) {
    return Intersection(Components(s), Components(s.IN_F));
}
template <class S> TXValue OutletShared(S& s) {
    return Intersection(Components(s), Components(s.OUT_P));
}

// The names of `names` that are feed names, so that the specified composition has an element
// for them, and that have their model in `models`; each other name is reported to the running
// declaration (printed outside one) and brings nothing.
template <class S, class A>
TXValue UsableNames(S& s, const RK_STRINGSET& names, A& models, const char* kind) {
    TXValue usable = TXValue::StringSet({});
    EachElement(names.Value(), [&](const char* name) {
        std::string problem;
        if (!set_contains(name, &s.FEEDINDEX.Value()))
            problem = " is not among the feed names (FEEDINDEX)";
        else if (!models.Lookup(name))
            problem = " has no model";
        if (problem.empty()) {
            usable += TXValue::StringSet({name});
            return;
        }
        const std::string message = std::string("the ") + kind + " '" + name + "'" + problem +
                                    "; its part of the feed is left out";
        // Only a declaration counts it: the walk of a branch left out passes over it.
        if (FailureSink::ReportMissing(message)) return;
        const std::string type = detail::TypeName(S::RK_ContainerId());
        TxPrint(-1, "%s: %s", type.substr(type.find(' ') + 1).c_str(), message.c_str());
    });
    return usable;
}

// The assay (blend) names whose parts a sum can take.
template <class S> TXValue AssayNames(S& s) {
    return UsableNames(s, s.ASSAYNAMES, s.ASSAYS, "assay");
}
template <class S> TXValue BlendNames(S& s) {
    return UsableNames(s, s.BLENDNAMES, s.BLENDS, "blend");
}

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
template <class S, class A, class MA, class MB>
auto Assembled(S& s, A& spec, MA assay, MB blend, RK_StringSetIter& i) {
    return helper::Sum(FeedElement(s, i), Of(spec)) +
           helper::Sum(AssayNames(s), Part(spec, s.ASSAYS, assay, i)) +
           helper::Sum(BlendNames(s), Part(spec, s.BLENDS, blend, i));
}

} // namespace tolvane::stream
