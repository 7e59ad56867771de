#pragma once
// What the rate-law tests share: one law over the reaction R1, 2 METHANOL -> ETHANOL + WATER, in
// a model that holds it as a reaction model does, configured by a row of options.
#include "kinetics_fixture.h"

#include <cmath>
#include <string>

namespace kintest {

// The options of a law's configuration; `law` is the class's law ("PowerLaw", "LHHW", "GLHHW" or
// "Equil"), `terms` the number of adsorption terms of the LHHW laws.
struct RateLawCase {
    const char* law = "PowerLaw";
    const char* basis = "Molarity";
    const char* presunit = "N/sqm";
    const char* kmethod = "Standard";
    const char* reversible = "No";
    const char* revparam = "Automatic";
    const char* rbasis = "Reac-Vol";
    const char* powMethod = "Standard";
    int terms = 1;
    const char* keqMethod = "Correlation";
    const char* hasIons = "No";
    const char* phase = "Vapor";
    const char* distinctSteadyState = "No";
};

inline std::string Describe(const RateLawCase& c) {
    return std::string(c.law) + " " + c.basis + " " + c.presunit + " " + c.kmethod + " " +
           c.reversible + " " + c.revparam + " " + c.rbasis + " " + c.powMethod + " " +
           std::to_string(c.terms) + " " + c.keqMethod + " " + c.hasIons + " " + c.phase + " " +
           c.distinctSteadyState;
}

// The choice of the configuration for a law's options.
inline ReactionChoice LawChoice(const RateLawCase& o) {
    return {.law = o.law, .basis = o.basis, .phase = o.phase, .powMethod = o.powMethod};
}

// The options of R1's record, set before the record settles.
inline void LawRecord(const RateLawCase& o, RK_UVORXNPARAMUNION& r) {
    UserText(r.CBASIS, o.basis);
    UserText(r.PRESUNIT, o.presunit);
    UserText(r.KMETHOD, o.kmethod);
    UserText(r.REVERSIBLE, o.reversible);
    UserText(r.REVPARAMCALC, o.revparam);
    UserText(r.RBASIS, o.rbasis);
    UserSet(r.ACTIVECOMPS, "METHANOL\"");
}

// The reaction's rate-law parameters: the Arrhenius form k = 2.5 T^0.5 exp(-1e4 / (R T)), or with
// the reference temperature 100 C; METHANOL's forward exponent 2 and the products' reverse
// exponents 1 (where a reversible driving-force law has them); the equilibrium constant 2 from its
// correlation, and the equilibrium class's rate constant 3. The configuration settles with them.
inline void LawParameters(RK_UVORXNCFG& cfg, const RateLawCase& o) {
    RK_UVORXNPARAMUNION& r = cfg.RXNPARAM("R1");
    UserReal(r.PRE_EXP, 2.5);
    UserReal(r.ACT_ENERGY, 0.01);
    UserReal(r.TEMP_EXP, 0.5);
    UserReal(r.TREF, 100.0);
    UserReal(r.EXPONENT("METHANOL"), 2.0);
    for (const char* product : {"ETHANOL", "WATER"})
        if (r.EXPONENTREV.Lookup(product)) UserReal(r.EXPONENTREV(product), 1.0);
    UserText(r.KEQMETHOD, o.keqMethod);
    UserText(r.HASIONS, o.hasIons);
    Settle(cfg);
    if (r.KEQCOEF.Lookup(1, 1)) UserReal(r.KEQCOEF(1, 1), std::log(2.0));
    if (std::string(o.law) == "Equil") {
        UserText(cfg.CLSPARAM(1).EQUIL(1).USEDISTINCTSSRATEEQN, o.distinctSteadyState);
        UserReal(cfg.CLSPARAM(1).EQUIL(1).K, 3.0);
    }
    if (std::string(o.law) == "LHHW") Adsorption(cfg, r.LHHW(1), o.terms);
    if (std::string(o.law) == "GLHHW") {
        RK_GLHHWCLSPARAM& s = cfg.CLSPARAM(1).GLHHW(1);
        UserText(s.PHASE, "Vapor");
        UserText(s.CBASIS, o.basis);
        UserText(s.PRESUNIT, o.presunit);
        Adsorption(cfg, s, o.terms);
    }
    EXPECT_EQ(Settle(cfg), 0);
}

// The law's configuration and a model that holds the law as a reaction model does.
class RateLawSetup : public ReactionSetup<RK_RATEHOLDER> {
public:
    explicit RateLawSetup(const RateLawCase& o)
        : ReactionSetup(LawChoice(o),
                        [&](RK_UVORXNCFG&, RK_UVORXNPARAMUNION& r) { LawRecord(o, r); }) {
        LawParameters(*cfg, o);
        UserText(holder.LAW, o.law);
    }

    // On the tree assigned once: the composition (WATER 0.2, METHANOL 0.3, ETHANOL 0.5), molar
    // density 10 and concentrations of the concentration model, the catalyst data, the equilibrium
    // constant 2, and no reverse driving force or rate constant, as a reaction model starts them.
    void State() {
        ASSERT_EQ(Assign(), 0);
        RK_MF2CONC& m = holder.DRVFORCE(1);
        const double z[] = {0.2, 0.3, 0.5};
        for (size_t i = 0; i < kReactionComponents.size(); ++i) {
            UserReal(m.Z(kReactionComponents[i].c_str()), z[i]);
            *m.CONC(kReactionComponents[i].c_str()).RealCell() = 10.0 * z[i];
        }
        UserReal(m.RHO, 10.0);
        UserReal(m.MW, 30.0);
        UserReal(holder.IRXNCFGMODEL(1).BEDVOIDAGE, 0.4);
        UserReal(holder.IRXNCFGMODEL(1).CATDENSITY, 1200.0);
        for (const char* phase : {"Vapor", "Liquid"}) {
            UserReal(holder.CATEFF(phase), 0.8);
            UserReal(holder.HOLDUP(phase), 0.6);
        }
        UserReal(holder.KEQ("R1"), 2.0);
        *holder.KREV("R1").RealCell() = 0.0;
        *holder.DRVFORCETERMREV("R1").RealCell() = 0.0;
    }

    RK_ModelType& Law() { return *holder.Law(); }

    // Fixes what a reaction model determines by rows of its own (its state, the catalyst data,
    // the holder's members that no row of the law or its sub-models reads, among them the
    // driving-force members for the equilibrium law, and the equilibrium constant unless its model
    // computes it), then builds the flowsheet.
    bool Complete(sim::Flowsheet& sheet, bool keqFromItsModel) {
        FixReactionState();
        for (const std::string& c : kReactionComponents) FixAtValue(holder.MW(c.c_str()));
        for (const char* phase : {"Vapor", "Liquid"}) {
            FixAtValue(holder.CATEFF(phase));
            FixAtValue(holder.HOLDUP(phase));
            FixAtValue(holder.RHO(phase));
            for (const std::string& c : kReactionComponents) FixAtValue(holder.Z(phase, c.c_str()));
        }
        if (!keqFromItsModel) {
            FixAtValue(holder.KEQ("R1"));
            FixAtValue(holder.LNKEQ("R1"));
        }
        if (holder.EQUIL.Lookup(1))
            for (auto* unread :
                 {&holder.K, &holder.KREV, &holder.DRVFORCETERM, &holder.DRVFORCETERMREV})
                FixAtValue((*unread)("R1"));
        return sheet.Build();
    }
};

} // namespace kintest
