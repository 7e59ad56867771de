#pragma once
// Whether a reaction can run in a model: every component relevant to it is in the model's
// component list. A reaction that cannot is switched off there, and whatever the model states of
// it must not need the missing components.
#include "frame/vocabulary/components.h"
#include "kinetics/structures/reaction_union.h"

namespace tolvane::kinetics {

inline bool ComponentsListed(const RK_UVORXNPARAMUNION& reaction, const RK_Containable& model) {
    const TXValue& needed = reaction.RXNCOMPS.Value();
    return Intersection(needed, Components(model)) == needed;
}

} // namespace tolvane::kinetics
