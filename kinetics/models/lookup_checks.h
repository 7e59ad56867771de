#pragma once
// The checks that keep a reaction model's look-ups inside what its configuration defines: a phase
// that is not active and a configuration index that names no configuration model are reported
// to the running pass with the value at fault, instead of looking up an element that does not
// exist.
#include "frame/builtins.h"
#include "kinetics/structures/base_config.h"
#include "types/variables/checked.h"

#include <string>

namespace tolvane::kinetics {

// True when `phase` is one of the configuration's active phases; else reported.
inline bool RequireActivePhase(RK_UVORXNBASECFG& cfg, const char* phase, const char* what) {
    if (set_contains(phase, &cfg.ACTIVEPHASE.Value())) return true;
    FailureSink::Report(std::string(what) + " '" + phase +
                        "' is not an active phase of the reaction configuration");
    return false;
}

// The configuration model that `index` selects in `models`; null, reported, when there is none.
template <class A> auto* ConfigModelAt(A& models, int index) {
    auto* model = models.Lookup(index);
    if (!model)
        FailureSink::Report("the configuration index " + std::to_string(index) +
                            " names no configuration model");
    return model;
}

} // namespace tolvane::kinetics
