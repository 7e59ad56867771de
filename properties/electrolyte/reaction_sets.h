#pragma once
// What an electrolyte flash model takes of its chemistry, derived in one place: the chemistry it
// names, checked to classify every component of the model, and the model's own reaction sets,
// each a subset of the chemistry's set that sizes the arrays it indexes.
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/sets.h"
#include "properties/electrolyte/chemistry.h"

#include <string>
#include <utility>

namespace tolvane::eflash {

// The reactions of the model: those all of whose reactants and products are components of the
// model (a reaction with neither is one of them), and of them the salt reactions that the
// chemistry lists as such, so that each has its salt phase's elements.
struct LocalReactions {
    TXValue all;
    TXValue salt;
};

inline LocalReactions LocalReactionsOf(RK_CHEMISTRY& chem, const TXValue& components) {
    LocalReactions local{TXValue::IntegerSet({}), TXValue::IntegerSet({})};
    auto within = [&](const RK_STRINGSET* species) {
        return !species || Intersection(species->Value(), components).SetSize() == species->Size();
    };
    for (int r : chem.NRXN.Value().Integers()) {
        if (!within(chem.REAC.Lookup(r)) || !within(chem.PROD.Lookup(r))) continue;
        local.all += TXValue::IntegerSet({r});
        const RK_RXN_TYPETYPE* type = chem.RXN_TYPE.Lookup(r);
        if (type && is(*type, "Salt")) local.salt += TXValue::IntegerSet({r});
    }
    // A salt reaction that the chemistry's salt list lacks has no salt phase to form.
    EachElement(Difference(local.salt, chem.NSRXN.Value()), [&](int r) {
        const std::string name = *chem.Name() ? std::string(" '") + chem.Name() + "'" : "";
        FailureSink::Report("reaction " + std::to_string(r) + " of the chemistry" + name +
                            " is of type \"Salt\" but not in its salt reactions (NSRXN)");
    });
    local.salt *= chem.NSRXN.Value();
    return local;
}

// The sets the model's loops run over: its own sets as its assignments (or the user) left them,
// within the chemistry's sets that size the arrays they index, salt reactions among reactions.
struct Loops {
    TXValue reactions;
    TXValue salts;
};

template <class H> Loops LoopSets(H& h, RK_CHEMISTRY& chem) {
    TXValue reactions = Intersection(h.NRXN.Value(), chem.NRXN.Value());
    TXValue salts = Intersection(Intersection(h.NSRXN.Value(), chem.NSRXN.Value()), reactions);
    return {std::move(reactions), std::move(salts)};
}

// The chemistry the model names, or null, reported to the running pass, when the name designates
// none (the reference then answers its empty stand-in) or the chemistry's component list lacks a
// component of the model, whose type and salt reaction it would have to give.
template <class H> RK_CHEMISTRY* NamedChemistry(H& h, const TXValue& components) {
    RK_CHEMISTRY* chem = Resolve(h.CHEM);
    if (!chem) return nullptr;
    if (chem == h.CHEM.Dummy()) {
        FailureSink::Report(std::string("CHEMISTRYNAME \"") + h.CHEM.String() +
                            "\" names no chemistry structure");
        return nullptr;
    }
    for (const std::string& c : components.Strings())
        if (!chem->CTYPE.Lookup(c.c_str())) {
            FailureSink::Report("component '" + c +
                                "' is not in the component list of chemistry '" + h.CHEM.String() +
                                "'");
            return nullptr;
        }
    return chem;
}

} // namespace tolvane::eflash
