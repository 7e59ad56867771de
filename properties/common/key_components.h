#pragma once
// The key components that tell two liquids apart (KEYCOMPS, with their names KEYCOMPSA over the
// index set RK_KEYCOMPSA_SET1), for the models whose flash or parameter update identifies the
// liquids by them. The index set is built from the literal "0", which holds no element, with the
// key components added: it holds the key components, the same rule for every such model.
#include "frame/assignments.h"
#include "frame/vocabulary/components.h"
#include "properties/common/property_method.h"
#include "types/variables/checked.h"

#include <string>

namespace tolvane {

// The literal "0", no element, united with the key components as KEYCOMPS holds them now.
template <class H> TXValue KeyComponentIndex(const H& h) {
    TXValue index = TXValue::FromSetLiteral("0");
    index += h.KEYCOMPS.Value();
    return index;
}

template <class H> void AssignKeyComponentIndexSet(Assignments& a, H& h) {
    a.indexSet(h.RK_KEYCOMPSA_SET1, RK_StrSetValue(KeyComponentIndex(h)));
}

// KEYCOMPS emptied, then each key component's name given to its element of KEYCOMPSA.
template <class H> void AssignKeyComponentNames(Assignments& a, H& h) {
    a(h.KEYCOMPS, RK_StrSetValue());
    a.each(h.KEYCOMPS, [&](const char* k) { a(h.KEYCOMPSA(k), k); });
}

// Whether every key component is a component of the list. A key outside it would make every
// flash and parameter update of the model fail at each evaluation: the running set-up is told,
// naming the first such key, and fails.
template <class H> bool KeyComponentsInList(const H& h) {
    const TXValue& components = Components(h);
    std::string stranger;
    EachElement(h.KEYCOMPS.Value(), [&](const char* k) {
        if (stranger.empty() && !(components >= k)) stranger = k;
    });
    if (stranger.empty()) return true;
    FailureSink::Report("KEYCOMPS: key component \"" + stranger +
                        "\" is not in the component list");
    return false;
}

// The liquid identification arguments: LIQIDMETHOD, then the names of the keys.
template <class Args, class H> void KeyComponentArguments(Args& p, H& h) {
    p.Argument(h.LIQIDMETHOD);
    ArrayArgument(p, h.KEYCOMPSA, KeyComponentIndex(h));
}

} // namespace tolvane
