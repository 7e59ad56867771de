#pragma once
// Where an equilibrium constant meets activities. The constant from the package's ideal-gas Gibbs
// energies of formation holds for fugacities over the pressure at which the package gives those
// energies, 1 bar; activities are fugacities over a reference pressure `P_REF` the user may set.
// On the activities' standard state the constant is K (1 bar / P_REF)^(change in moles). Every
// law that compares such a constant with activities takes it from here.
#include "frame/engine/model.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/sets.h"
#include "kinetics/structures/reaction_config.h"

namespace tolvane::kinetics {

// The pressure, in bar, at which the property package gives the Gibbs energies of formation.
inline constexpr double kGibbsReferencePressure = 1.0;

// Whether reaction `p`'s constant comes from the Gibbs energies: the rigorous method without ions
// (the electrolyte routine's constant holds for its own standard states).
inline bool FromGibbsEnergies(RK_UVORXNPARAMUNION& p) {
    return is(p.KEQMETHOD, "Rigorous") && is(p.HASIONS, "No");
}

// The change in moles of reaction `r` in its phase: its species' coefficients added up.
inline double ChangeInMoles(RK_UVORXNCFG& cfg, const char* r) {
    RK_UVORXNPARAMUNION& p = cfg.RXNPARAM(r);
    TXValue species = p.REACTANTS.Value();
    species += p.PRODUCTS.Value();
    const std::string phase = p.PHASE.String();
    double moles = 0.0;
    EachElement(species, [&](const char* c) {
        if (auto* stoichiometry = cfg.CSTOICH.Lookup(phase.c_str(), c))
            if (auto* coefficient = stoichiometry->COEF.Lookup(r)) moles += coefficient->Real();
    });
    return moles;
}

// The constant `keq` of reaction `r`, from the Gibbs energies, on the standard state of
// activities over `pref`.
template <class K, class P> auto OnActivities(K& keq, P& pref, RK_UVORXNCFG& cfg, const char* r) {
    return keq * pow(kGibbsReferencePressure / pref, ChangeInMoles(cfg, r));
}

} // namespace tolvane::kinetics
