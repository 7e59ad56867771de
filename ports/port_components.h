#pragma once
// The component set that sizes a port's arrays over components and drives its assignments over
// them: the component set of the list in force at the port (its own, else its holder's).
#include "frame/builtins.h"
#include "frame/container.h"
#include "zebexp/arrays.h"

namespace tolvane::ports {

// The component set; an empty set while no component list is attached.
const TXValue& Components(const RK_Containable& port);

// Binds `array` to the component set. Without a component list the array is left as it is: it
// has nothing to be indexed by until the host attaches one.
void BindToComponents(RK_BASE_S& array, const RK_Containable& port);

// One assignment statement: each element of `fractions` over the components := 1/n. An empty
// component set assigns nothing, so no division by zero takes place.
template <class A>
void AssignEvenFractions(Assignments& a, A& fractions, const TXValue& components) {
    const int n = set_size(&components);
    a.each(components, [&](const char* c) {
        if (auto* element = fractions.Lookup(c)) a(*element, 1.0 / n);
    });
}

} // namespace tolvane::ports
