/*
 * Turns the text options of a routine call into the LiquidSplit that the three-phase flash reads,
 * with component names resolved to indices into the set and bad input thrown as Failure.
 */
#include "props/routine_support/options.h"

#include "common/routine_args.h"
#include "props/routine_support/failure.h"

namespace routine {

props::LiquidSplit liquid_identification(const std::string& method,
                                         const std::vector<std::string>& keys,
                                         const props::ComponentSet& set) {
    // The keys are not looked at here, so an unknown name among them does not fail a call by
    // density.
    if (same_text(method, "Density")) return {props::SecondLiquid::Density, {}};
    if (!same_text(method, "Key components"))
        throw Failure("liquid identification method \"" + method +
                      "\" is neither Density nor Key components");
    props::LiquidSplit split{props::SecondLiquid::KeyComponents, {}};
    for (const std::string& name : keys) {
        if (name.empty()) continue;
        const auto i = set.index_of(name);
        if (!i) throw Failure("key component \"" + name + "\" is not in the component list");
        split.keys.push_back(*i);
    }
    // Keys of {"", ""} end here: with an empty list the flash's split_measure would compare mass
    // densities instead.
    if (split.keys.empty())
        throw Failure("liquid identification by key components names no key component");
    return split;
}

} // namespace routine
