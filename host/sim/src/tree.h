#pragma once
// Walking a flowsheet's object tree, shared by the driver's files.
#include "zebexp/links.h"
#include "zebexp/variables.h"

#include <vector>

namespace sim {

// Visits every object below `object` in registration order, past externals (links, not members).
template <class Visit> void Walk(RK_Containable* object, int depth, Visit&& visit) {
    visit(object, depth);
    for (RK_Containable* p : std::vector<RK_Containable*>(object->Properties()))
        if (!dynamic_cast<RK_ExternalBase*>(p)) Walk(p, depth + 1, visit);
}

// A variable the solve determines: not fixed and not a time derivative.
inline bool IsUnknown(const RK_VarParam* operand) {
    const auto* variable = dynamic_cast<const RK_Variable*>(operand);
    return variable && !operand->IsDerivative() && variable->CurrSpec() != RK_FIXED;
}

} // namespace sim
