// A reaction entered in one call: the paths of the configuration that a user would otherwise set
// one by one, its sets and counts first, then every element the structure derives from them.
#include "bounds.h"
#include "sim/flowsheet.h"
#include "sim/reaction.h"
#include "zebexp/values.h"

#include <cmath>
#include <functional>
#include <set>

namespace sim {
namespace {

// Why `reaction` cannot be entered, or "".
std::string Unenterable(const Reaction& reaction) {
    if (reaction.name.empty()) return "the reaction has no name";
    std::set<std::string> named;
    bool reactant = false, product = false;
    for (const auto& [component, coefficient] : reaction.coefficients) {
        // A component listed twice, say with -1 and 1, would otherwise land among both the
        // reactants and the products in SetReaction.
        if (!named.insert(component).second) return component + " has two coefficients";
        // The comparison with 0 lets NaN through, so isfinite is needed beside it. A coefficient
        // of 0 has no side: SetReaction, which tests only for less than 0, would count it a
        // product.
        if (coefficient == 0.0 || !std::isfinite(coefficient))
            return component + "'s coefficient is " + Number(coefficient) +
                   ", not a finite number other than 0";
        (coefficient < 0.0 ? reactant : product) = true;
    }
    // Where both sides are missing, as with an empty list of coefficients, the reactant is the one
    // reported.
    if (!reactant || !product)
        return std::string("it has no ") + (reactant ? "product" : "reactant");
    // Emptied because a component may well have both a coefficient and an exponent, which would
    // otherwise read as two exponents.
    named.clear();
    for (const auto& [component, exponent] : reaction.exponents)
        if (!named.insert(component).second) return component + " has two exponents";
    return "";
}

} // namespace

// A reaction that Unenterable refuses is turned away before any path is set. Once the settings
// begin, the first that fails ends the entry with false, and those made before it are not undone
// here.
bool Flowsheet::SetReaction(const std::string& configuration, const Reaction& reaction) {
    const std::string why = Unenterable(reaction);
    if (!why.empty()) {
        m_error = "cannot set reaction " + reaction.name + " of " + configuration + ": " + why;
        return false;
    }
    const std::string& r = reaction.name;
    const std::string cfg = configuration + ".";
    const std::string param = cfg + "RXNPARAM." + r + ".";
    std::vector<std::string> reactants, products;
    for (const auto& [component, coefficient] : reaction.coefficients)
        (coefficient < 0.0 ? reactants : products).push_back(component);
    // Without given exponents each reactant takes the size of its coefficient: -2 A, -1 B and 1 C
    // give A 2 and B 1, and C none. A single given exponent switches this off for all components.
    std::vector<std::pair<std::string, double>> exponents = reaction.exponents;
    if (exponents.empty())
        for (const auto& [component, coefficient] : reaction.coefficients)
            if (coefficient < 0.0) exponents.emplace_back(component, -coefficient);
    // Taken from the exponents, not from the reactants, so a product given an exponent is active
    // too.
    std::vector<std::string> active;
    for (const auto& [component, exponent] : exponents) active.push_back(component);

    // Building the list sets nothing: the calls run in the loop below, in the order written, which
    // keeps the sets and counts ahead of the elements that depend on them.
    const std::vector<std::function<bool()>> settings = {
        [&] { return SetSet(cfg + "RXNSET", TXValue::StringSet({r})); },
        [&] { return SetValue(cfg + "NCLS", 1); },
        [&] { return SetValue(cfg + "NCONCTYPE", 1); },
        [&] { return SetText(cfg + "RXNLIST.1", r); },
        [&] { return SetText(cfg + "ACTIVECLS.1", reaction.law); },
        [&] { return SetValue(cfg + "RXNCLS." + r + ",1", 1); },
        [&] { return SetValue(cfg + "RXNCLS." + r + ",2", 1); },
        [&] { return SetText(cfg + "ACTIVECONCTYPE.1,1", reaction.phase); },
        [&] { return SetText(cfg + "ACTIVECONCTYPE.1,2", reaction.basis); },
        [&] { return SetValue(cfg + "RXNCONCTYPE." + r, 1); },
        [&] { return SetValue(cfg + "CLSCONCTYPE.1", 1); },
        [&] { return SetText(param + "PHASE", reaction.phase); },
        [&] { return SetText(param + "CBASIS", reaction.basis); },
        [&] { return SetText(param + "KEQMETHOD", reaction.keqMethod); },
        [&] { return SetSet(param + "REACTANTS", TXValue::StringSet(reactants)); },
        [&] { return SetSet(param + "PRODUCTS", TXValue::StringSet(products)); },
        [&] { return SetSet(param + "ACTIVECOMPS", TXValue::StringSet(active)); },
        [&] { return SetValue(param + "PRE_EXP", reaction.preExponential); },
        [&] { return SetValue(param + "ACT_ENERGY", reaction.activationEnergy); },
        [&] { return SetValue(param + "TEMP_EXP", reaction.temperatureExponent); },
    };
    for (const auto& set : settings)
        if (!set()) return false;
    // These elements are indexed by component, so they follow the setting of ACTIVECOMPS, which
    // names the same components.
    for (const auto& [component, exponent] : exponents)
        if (!SetValue(param + "EXPONENT." + component, exponent)) return false;
    const std::string stoichiometry = cfg + "CSTOICH." + reaction.phase + ",";
    // For each component the reaction is made active before its coefficient under that reaction is
    // set. The coefficient keeps its sign, negative for a reactant, unlike the default exponents.
    for (const auto& [component, coefficient] : reaction.coefficients)
        if (!SetSet(stoichiometry + component + ".ACTIVERXN", TXValue::StringSet({r})) ||
            !SetValue(stoichiometry + component + ".COEF." + r, coefficient))
            return false;
    return true;
}

} // namespace sim
