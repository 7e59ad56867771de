/*
 * Turns one point's state and its reactions' rates into mean molecular weights, net generation
 * rates and heat corrections. The base model sizes its arrays from the phases and reactions of the
 * named configuration and from the component list, then gives them starting values and bounds. The
 * derived model passes the same configuration on to its concentration, class and rate-law
 * sub-models, and its equations combine the RATE values those unions determine with data from the
 * linked configuration model. Both models depend on IRXNCFG: until it leads to a configuration,
 * they set no dimensions, assignments or equations.
 */
#include "kinetics/models/reaction_model.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/sets.h"
#include "kinetics/models/lookup_checks.h"
#include "kinetics/submodels/equilibrium_constant.h"
#include "properties/common/external_members.h"

#include <initializer_list>
#include <string>

using namespace tolvane;

void RK_UVORXNBASEMODEL::Members(tolvane::Members& m) {
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(ICFG, "UVO internal parameter; do not modify.");
    TOLVANE_ADD(T, "Temperature");
    TOLVANE_ADD(P, "Pressure");
    TOLVANE_ADD(Z, "Mole fraction");
    TOLVANE_ADD(RHO, "Mixed molar density");
    TOLVANE_ADD(MW, "Total molar weight");
    TOLVANE_ADD(HOLDUP, "Holdup for each phase");
    TOLVANE_ADD(CATEFF, "Catalyst efficiency for each phase");
    TOLVANE_ADD(K, "Rate constant");
    TOLVANE_ADD(KREV, "Reverse reaction rate constant");
    TOLVANE_ADD(KEQ, "Equilibrium constant");
    TOLVANE_ADD(LNKEQ, "Natural log of equilibrium constant");
    TOLVANE_ADD(DRVFORCETERM);
    TOLVANE_ADD(DRVFORCETERMREV);
    TOLVANE_ADD(RATE, "Reaction rate");
    TOLVANE_ADD(COMPRATE, "Species net generation rate");
    TOLVANE_ADD(QRXNCORR, "Heat of reaction correction to duty");
    TOLVANE_ADD(QRXNCORRPHASE, "Heat of reaction correction to duty in a given phase");
}

void RK_UVORXNBASEMODEL::Dims() {
    RK_UVORXNBASECFG* config = IRXNCFG.Get();
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    // Only Z and COMPRATE need components, so without a component list they alone stay unsized
    // while the arrays over phases or reactions still get their sets.
    if (RK_COMPONENTLISTNAME* list = ComponentList()) {
        Z.SetDim(cfg.ACTIVEPHASE, list->ComponentSet());
        COMPRATE.SetDim(cfg.ACTIVEPHASE, list->ComponentSet());
    }
    for (RK_BASE_S* a :
         std::initializer_list<RK_BASE_S*>{&RHO, &MW, &HOLDUP, &CATEFF, &QRXNCORRPHASE})
        a->SetDim(cfg.ACTIVEPHASE);
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&K, &KREV, &KEQ, &LNKEQ, &DRVFORCETERM,
                                                          &DRVFORCETERMREV, &RATE})
        a->SetDim(cfg.RXNSET);
}

// Even mole fractions, no holdup until an entry model gives it, fixed full catalyst efficiency,
// the bounds of the equilibrium constants, zero starts for the reverse force, the rates and the
// heat corrections, and the first configuration model, the one every entry model has.
void RK_UVORXNBASEMODEL::Assignments(tolvane::Assignments& a) {
    RK_UVORXNBASECFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    const TXValue& comps = Components(*this);
    // Four components start at 0.25 each; an empty component list gives 0 instead of a division by
    // zero.
    const double even = comps.SetSize() > 0 ? 1.0 / comps.SetSize() : 0.0;
    const TXValue& phases = cfg.ACTIVEPHASE.Value();
    const TXValue& reactions = cfg.RXNSET.Value();
    a.each(phases,
           [&](const char* p) { EachElement(comps, [&](const char* c) { a(Z(p, c), even); }); });
    a.each(phases, [&](const char* p) { a(HOLDUP(p), 0.0); });
    // The efficiency is marked as fixed as well as given a value, so 1.0 is an input to the
    // solution and not just a starting guess.
    a.each(phases, [&](const char* p) { a(CATEFF(p).SPEC(), RK_FIXED); });
    a.each(phases, [&](const char* p) { a(CATEFF(p), 1.0); });
    a.each(reactions, [&](const char* r) { a(KREV(r), 0.0); });
    a.each(reactions, [&](const char* r) { a(KEQ(r).LOWER(), 0); });
    a.each(reactions, [&](const char* r) { a(KEQ(r).UPPER(), kinetics::kLargestConstant); });
    // The logarithm has a floor of its own, tighter than the 0 set for KEQ: exp(-35) is about
    // 6.3e-16, still above zero.
    a.each(reactions, [&](const char* r) { a(LNKEQ(r).LOWER(), -35.0); });
    a.each(reactions, [&](const char* r) { a(LNKEQ(r).UPPER(), kinetics::LargestLnConstant()); });
    a.each(reactions, [&](const char* r) { a(DRVFORCETERMREV(r), 0.0); });
    a.each(reactions, [&](const char* r) { a(RATE(r), 0.0); });
    a.each(phases, [&](const char* p) {
        EachElement(comps, [&](const char* c) { a(COMPRATE(p, c), 0.0); });
    });
    a(QRXNCORR, 0.0);
    a.each(phases, [&](const char* p) { a(QRXNCORRPHASE(p), 0.0); });
    a(ICFG, 1);
}

void RK_UVORXNMODEL::Members(tolvane::Members& m) {
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(RXNSTATUS);
    TOLVANE_ADD(DRVFORCE);
    TOLVANE_ADD(IDRVFORCE);
    TOLVANE_ADD(CLSDIST);
    TOLVANE_ADD(RXNDIST);
}

// Gives one concentration model per concentration type, one class union per class and one status
// and rate-law union per reaction. IRXNCFGMODEL is an external link, so its size is not set here.
void RK_UVORXNMODEL::Dims() {
    RK_UVORXNBASECFG* config = IRXNCFG.Get();
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    RXNSTATUS.SetDim(cfg.RXNSET);
    DRVFORCE.SetDim(cfg.CONCTYPESET);
    CLSDIST.SetDim(cfg.CLSSET);
    RXNDIST.SetDim(cfg.RXNSET);
}

// The configuration's name, phases, bases, classes and reactions handed down to the sub-models.
// Every statement has a number of its own, also where a loop holds several.
void RK_UVORXNMODEL::Assignments(tolvane::Assignments& a) {
    RK_UVORXNBASECFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    const char* name = IRXNCFG.String();
    const int first = a.Next();
    // Sets the number from the statement's fixed place, not from how many assignments have run.
    // With first at 10, at(1) gives 10 and at(7) gives 16, and a later turn of a loop returns to
    // the same numbers.
    const auto at = [&](int statement) -> tolvane::Assignments& {
        a.number(first + statement - 1);
        return a;
    };
    EachElement(cfg.CONCTYPESET.Value(), [&](int ct) {
        // Column 2 of ACTIVECONCTYPE holds the basis and column 1 the phase, so swapping the
        // indices would pass each to the wrong member.
        at(1)(DRVFORCE(ct).CBASIS, cfg.ACTIVECONCTYPE(ct, 2).String());
        at(2)(DRVFORCE(ct).PHASE, cfg.ACTIVECONCTYPE(ct, 1).String());
    });
    at(3)(IDRVFORCE.IRXNCFG, name);
    at(4).each(cfg.CLSSET, [&](int k) { a(CLSDIST(k).IRXNCFG, name); });
    at(5).each(cfg.RXNSET, [&](const char* r) { a(RXNDIST(r).IRXNCFG, name); });
    EachElement(cfg.CLSSET.Value(), [&](int k) {
        at(6)(CLSDIST(k).ICLS, k);
        at(7)(CLSDIST(k).ICLSCONCTYPE, cfg.CLSCONCTYPE(k).Integer());
    });
    // Goes through the entries of the reaction list, not RXNSET. A reaction that is in the set but
    // in no entry gets no IRXN here, and Equations detects it by that empty name.
    EachElement(cfg.RXNLISTSET.Value(), [&](int i) {
        const std::string reaction = cfg.RXNLIST(i).String();
        const char* r = reaction.c_str();
        RK_UVORXNDISTUNION& u = RXNDIST(r);
        at(8)(u.IRXN, r);
        at(9)(u.ICLS, cfg.RXNCLS(r, 1).Integer());
        at(10)(u.ISUBCLS, cfg.RXNCLS(r, 2).Integer());
        at(11)(u.IRXNCONCTYPE, cfg.RXNCONCTYPE(r).Integer());
    });
    // The last statement used first + 10, so the next free number is first + 11. Setting it
    // outright keeps later numbering the same even when a loop above had nothing to go through.
    a.number(first + 11);
}

// Three groups: each phase's mean molecular weight, normalised by the sum of its mole fractions;
// each component's net generation rate per phase; and the heat-of-reaction correction per phase
// and in total, or zero when the configuration computes no heats of reaction. Every reaction must
// have its union named by the reaction list, since only a named union determines its rate.
void RK_UVORXNMODEL::Equations(Model& m) {
    // Has to come before the dereference of IRXNCFGMODEL below. An unbound link, an unresolved
    // configuration or an ICFG without a configuration model each end the method with no equations
    // written.
    if (!ExternalsBound(IRXNCFGMODEL)) return;
    RK_UVORXNBASECFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    RK_UVORXNCFGMODEL* found = kinetics::ConfigModelAt(*IRXNCFGMODEL, ICFG.Integer());
    if (!found) return;
    RK_UVORXNCFGMODEL& model = *found;
    EachElement(cfg.RXNSET.Value(), [&](const char* r) {
        if (*RXNDIST(r).IRXN.String() == '\0')
            FailureSink::Report(std::string("the reaction '") + r +
                                "' is not in the reaction list, so nothing determines its rate");
    });
    const TXValue& comps = Components(*this);
    // Molecular weights are read from the configuration model, whose component list can differ
    // from this one. Limiting the weight sum to shared components keeps MWS from being asked for a
    // component outside that model's list.
    const TXValue common = Intersection(Components(model), comps);
    const TXValue& phases = cfg.ACTIVEPHASE.Value();
    auto& homotopy = model.HOMFRACREAC;
    m.each(phases, [&](const char* p) {
        // Written as a product, so no division by the sum of fractions is needed. Fractions 0.2
        // and 0.2 with weights 10 and 30 give MW * 0.4 = 8, so MW is 20, the same as for fractions
        // 0.5 and 0.5.
        m.eq(MW(p) * sum(
                         comps, [&](const char* c) -> auto& { return Z(p, c); }),
             sum(common, [&](const char* c) { return model.MWS(c) * Z(p, c); }));
    });
    m.each(comps, [&](const char* c) {
        m.each(phases, [&](const char* p) {
            RK_CSTOICHPARAM& stoich = cfg.CSTOICH(p, c);
            // The signed coefficient decides between consumption and production. With homotopy 1,
            // holdup 0.5, activity 1, rate 2 and coefficient -1, the reaction adds -1 to the
            // component's rate. A homotopy value of 0 makes COMPRATE zero while RATE keeps its own
            // value.
            m.eq(COMPRATE(p, c), (homotopy * HOLDUP(p)) * sum(stoich.ACTIVERXN, [&](const char* r) {
                                     return (model.TOTALACT(r) * RATE(r)) * stoich.COEF(r);
                                 }));
        });
    });
    // Both branches determine the same variables, one equation per phase and one for the total, so
    // switching CALCHEATOFREACTION leaves the equation count unchanged. Two phases give three
    // equations either way. A variable added to one branch needs an equation in the other.
    m.when(
        is(model.CALCHEATOFREACTION, "Yes"),
        [&] {
            m.each(phases, [&](const char* p) {
                m.eq(QRXNCORRPHASE(p), sum(cfg.RXNSET, [&](const char* r) {
                         return (model.DHRXNCORRPHASE(p, r) * RATE(r)) * HOLDUP(p);
                     }));
            });
            m.eq(QRXNCORR, sum(
                               phases, [&](const char* p) -> auto& { return QRXNCORRPHASE(p); }));
        },
        [&] {
            m.each(phases, [&](const char* p) { m.eq0(QRXNCORRPHASE(p)); });
            m.eq0(QRXNCORR);
        });
}

TOLVANE_DEFINE_ROOT(UVORXNBASEMODEL);
// The plug-flow models keep one reaction model per point in integer-indexed arrays, so both
// reaction model types are also instantiated in that form, matching the extern declarations in the
// header.
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_UVORXNBASEMODEL);
TOLVANE_DEFINE_ROOT(UVORXNMODEL);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_UVORXNMODEL);
