#pragma once
// Double sums of helper terms (helper_members.h): a sum over the pairs of two sets, which the
// engine states as one sum with a term per pair, and its value:
//
//   const auto flow = [&](auto read, const char* s, int i) -> decltype(auto) {
//       return read(SSFLOW(s, i));
//   };
//   m.eq(TOTAL, helper::Sum(PairsOf(SEGMENTS, SITES), flow));     // the statement's reduction
//   double RK_T::Sigma181668384() { return helper::Sigma(PairsOf(SEGMENTS, SITES), flow); }
//
// A pair term takes the reader, the outer element and the inner one. The inner set is walked
// afresh for every outer element, in the sets' orders.
#include "frame/vocabulary/helper_members.h"

#include <utility>
#include <vector>

namespace tolvane {

// The element kind that a set member's loops hand out.
template <class Set> struct ElementOfSet;
template <> struct ElementOfSet<RK_STRINGSET> { using type = const char*; };
template <> struct ElementOfSet<RK_INTEGERSET> { using type = int; };

// The pairs (a, b) of two sets: a over `outer` and, for each a, b over `inner`.
template <class Outer, class Inner> struct Pairs {
    const TXValue& outer;
    const TXValue& inner;
};

template <class A, class B>
Pairs<typename ElementOfSet<A>::type, typename ElementOfSet<B>::type> PairsOf(const A& outer,
                                                                              const B& inner) {
    return {outer.Value(), inner.Value()};
}

// Calls `body(a, b)` for each pair in order; answers false, with no pairs walked past, where a set
// holds elements of another kind.
template <class Outer, class Inner, class F> bool EachPair(const Pairs<Outer, Inner>& p, F&& body) {
    bool kinds = true;
    const bool outer = EachElement(p.outer, [&](Outer a) {
        if (kinds) kinds = EachElement(p.inner, [&](Inner b) { body(a, b); });
    });
    return outer && kinds;
}

namespace helper {

// The engine's sum over pairs: one sum, a term per pair in order (an empty sum without pairs); sets
// of the wrong kinds fail the declaration.
template <class Outer, class Inner, class Term> auto Sum(const Pairs<Outer, Inner>& p, Term term) {
    using TermShape =
        ShapeOf<decltype(term(AsOperand{}, std::declval<Outer>(), std::declval<Inner>()))>;
    std::vector<int> nodes;
    if (!EachPair(
            p, [&](Outer a, Inner b) { nodes.push_back(ToExpr(term(AsOperand{}, a, b)).Node()); }))
        engine::KindMismatch(p.inner.kind() == TXValue::Kind::IntegerSet ? p.outer : p.inner);
    return Typed<shape::Over<EOp_Sum, TermShape>>(engine::SetNode(EOp_Sum, nodes));
}

// The value of that sum: 0 plus each term in order; no terms over sets of the wrong kinds.
template <class Outer, class Inner, class Term>
double Sigma(const Pairs<Outer, Inner>& p, Term term) {
    double r = 0.0;
    EachPair(p, [&](Outer a, Inner b) { r = term(AsValue{}, a, b) + r; });
    return r;
}

} // namespace helper
} // namespace tolvane
