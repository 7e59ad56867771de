#pragma once
// Sets as every kind of type uses them: a loop over the elements of a set value by the kind of
// its elements, and the set operations that return a new set.
#include "zebexp/values.h"

#include <string>
#include <type_traits>
#include <vector>

namespace tolvane {

// Calls `body` with each element of `set` in the set's order: a const char* for a set of names,
// an int for a set of integers; a value that is no set has no elements. The elements are copied
// first, so that the body may change the set it walks. False, with nothing called, when the
// body cannot take the set's kind of element (a body over names on a set of integers).
template <class F> bool EachElement(const TXValue& set, F&& body) {
    switch (set.kind()) {
    case TXValue::Kind::StringSet:
        if constexpr (std::is_invocable_v<F&, const char*>) {
            const std::vector<std::string> names = set.Strings();
            for (const std::string& name : names) body(name.c_str());
            return true;
        }
        return false;
    case TXValue::Kind::IntegerSet:
        if constexpr (std::is_invocable_v<F&, int>) {
            const std::vector<int> integers = set.Integers();
            for (int i : integers) body(i);
            return true;
        }
        return false;
    case TXValue::Kind::String:
        break;
    }
    return true;
}

// The elements of `a` that `b` holds, in the order of `a`.
inline TXValue Intersection(TXValue a, const TXValue& b) {
    a *= b;
    return a;
}
// The elements of `a` that `b` does not hold, in the order of `a`.
inline TXValue Difference(TXValue a, const TXValue& b) {
    a -= b;
    return a;
}

} // namespace tolvane
