#pragma once
// The components of a holder: the component set of the list in force at it (its own, else its
// holder's), the arrays over them, and the even split that starts every fraction array.
#include "frame/assignments.h"
#include "frame/builtins.h"
#include "zebexp/arrays.h"

namespace tolvane {

// The component set; an empty set while no component list is attached.
const TXValue& Components(const RK_Containable& holder);

// Binds `array` to the component set. Without a component list the array is left as it is: it
// has nothing to be indexed by until the host attaches one.
void BindToComponents(RK_BASE_S& array, const RK_Containable& holder);

// One assignment statement: each element of `fractions` over `components` := 1/n. An empty
// component set assigns nothing, so no division by zero takes place.
template <class A>
void AssignEvenFractions(Assignments& a, A& fractions, const TXValue& components) {
    const int n = set_size(&components);
    a.each(components, [&](const char* c) { a(fractions(c), 1.0 / n); });
}

} // namespace tolvane
