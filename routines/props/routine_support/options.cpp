#include "props/routine_support/options.h"

#include "props/routine_support/failure.h"

#include <algorithm>
#include <cctype>

namespace routine {

bool same_text(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

props::LiquidSplit liquid_identification(const std::string& method,
                                         const std::vector<std::string>& keys,
                                         const props::ComponentSet& set) {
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
    if (split.keys.empty())
        throw Failure("liquid identification by key components names no key component");
    return split;
}

} // namespace routine
