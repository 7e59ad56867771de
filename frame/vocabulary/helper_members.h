#pragma once
// The helper members of the generated types: a sum, product, maximum or minimum over a set that
// an equation holds, answered as a value by a public member of the type (`Sigma180612328()`,
// `Max180920192(it, -1, 0.0)`). The equation itself gives the engine the same reduction as an
// expression; both come from one term, written once as a function of a reader and an element:
//
//   const auto molarMass = [&](auto read, const char* c) -> decltype(auto) {
//       return read(MWC(c)) * read(Z(c));
//   };
//   m.eq(MW, helper::Sum(components, molarMass));              // the statement's reduction
//   double RK_T::Sigma180612328() { return helper::Sigma(components, molarMass); }   // the value
//
// The engine's view reads each member as an operand (its occurrences become pattern entries);
// the member's view reads its current value (v()). A member whose reduction sits in a loop of its
// equation takes the loop's iterator and reads its current element into the term; it never moves
// the iterator.
//
// Values follow the modelling language: a sum starts at 0 and adds each term in the set's order,
// a product starts at 1, a maximum at the most negative finite double and a minimum at the
// largest one, combining with fmax2 and fmin2. Over an element kind the term cannot take (a term
// over names on a set of integers) a reduction has no terms.
#include "frame/builtins.h"
#include "frame/engine/expression.h"
#include "frame/printer.h"
#include "frame/vocabulary/sets.h"

#include <cfloat>
#include <type_traits>
#include <utility>

namespace tolvane::helper {

// A member read as an operand of the engine's expression.
struct AsOperand {
    template <class M> M& operator()(M& member) const { return member; }
};

// A member read as its current value.
struct AsValue {
    template <class M> double operator()(const M& member) const {
        if constexpr (requires { member.v(); })
            return member.v();
        else
            return member.Real();
    }
};

// The element a reduction hands its term when the call names none (`Sum(set, term)` rather than
// `Sum<int>(set, term)`): a name, unless the term takes integers only.
struct ByTerm {};
template <class Element, class Term>
using ElementFor = std::conditional_t<
    !std::is_same_v<Element, ByTerm>, Element,
    std::conditional_t<std::is_invocable_v<Term&, AsValue, const char*>, const char*, int>>;

// The engine's reductions of a term.
template <class Element = ByTerm, class Term> auto Sum(const TXValue& set, Term term) {
    return sum(set,
               [&](ElementFor<Element, Term> e) -> decltype(auto) { return term(AsOperand{}, e); });
}
template <class Element = ByTerm, class Term> auto Product(const TXValue& set, Term term) {
    return product(
        set, [&](ElementFor<Element, Term> e) -> decltype(auto) { return term(AsOperand{}, e); });
}
template <class Element = ByTerm, class Term> auto Maximum(const TXValue& set, Term term) {
    return maximum(
        set, [&](ElementFor<Element, Term> e) -> decltype(auto) { return term(AsOperand{}, e); });
}
template <class Element = ByTerm, class Term> auto Minimum(const TXValue& set, Term term) {
    return minimum(
        set, [&](ElementFor<Element, Term> e) -> decltype(auto) { return term(AsOperand{}, e); });
}

// The running value of a reduction over the terms at positions 0, 1, ..., with `combine`.
template <class Element, class Term, class Combine>
double Fold(const TXValue& set, double start, Term& term, Combine combine) {
    double r = start;
    EachElement(set, [&](Element e) { r = combine(r, term(AsValue{}, e)); });
    return r;
}

// The sum of the terms.
template <class Element = ByTerm, class Term> double Sigma(const TXValue& set, Term term) {
    return Fold<ElementFor<Element, Term>>(set, 0.0, term,
                                           [](double r, double t) { return t + r; });
}

// The product of the terms, without the factor at position `skip` (counted from 0); every factor
// with -1 or a position past the last.
template <class Element = ByTerm, class Term> double Prod(const TXValue& set, int skip, Term term) {
    double r = 1.0;
    int counter = skip;
    EachElement(set, [&](ElementFor<Element, Term> e) {
        if (counter-- != 0) r = term(AsValue{}, e) * r;
    });
    return r;
}

// Whether the term at `position` equals `value`, 1.0 or 0.0: how the derivative of a maximum or
// minimum finds the terms at the extreme. A position the set does not hold has no term: it is
// reported and answers 0.0, never a value of the reduction.
template <class Element, class Term>
double Indicator(const char* kind, const TXValue& set, int position, double value, Term& term) {
    double indicator = 0.0;
    bool found = false;
    int counter = position;
    EachElement(set, [&](Element e) {
        if (counter-- != 0) return;
        found = true;
        indicator = term(AsValue{}, e) == value ? 1.0 : 0.0;
    });
    if (!found) {
        const int size = set_size(&set);
        TxPrint(-1, "%s: the position %d is outside the set of %d elements; its indicator is 0",
                kind, &position, &size);
    }
    return indicator;
}

// The maximum of the terms (position -1), or the indicator of the term at `position` (0, 1, ...).
template <class Element = ByTerm, class Term>
double Max(const TXValue& set, int position, double value, Term term) {
    if (position == -1)
        return Fold<ElementFor<Element, Term>>(set, -DBL_MAX, term,
                                               [](double r, double t) { return fmax2(r, t); });
    return Indicator<ElementFor<Element, Term>>("Max", set, position, value, term);
}

// The minimum of the terms (position -1), or the indicator of the term at `position`.
template <class Element = ByTerm, class Term>
double Min(const TXValue& set, int position, double value, Term term) {
    if (position == -1)
        return Fold<ElementFor<Element, Term>>(set, DBL_MAX, term,
                                               [](double r, double t) { return fmin2(r, t); });
    return Indicator<ElementFor<Element, Term>>("Min", set, position, value, term);
}

// The set a union member answers, kept by each object: no object reads or overwrites another's.
class UnionSet : public RK_SetValue {
public:
    UnionSet() : RK_SetValue(TXValue::IntegerSet({})) {}
    UnionSet& operator=(TXValue value) {
        m_value = std::move(value);
        return *this;
    }
};

// The union of the one-element sets {term(e)} over the elements of `set` in the set's order, the
// term answering an integer: each value once, where it first occurs; empty over an empty set.
template <class Element = int, class Term> TXValue Union(const TXValue& set, Term term) {
    TXValue united = TXValue::IntegerSet({});
    EachElement(set, [&](Element e) { united += TXValue::IntegerSet({term(e)}); });
    return united;
}

} // namespace tolvane::helper
