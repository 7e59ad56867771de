/*
 * Holders that stand in for a reaction-rate model, so that the shared sub-models and the rate laws
 * can be run without one. The configuration that IRXNCFG designates gives the sizes: the index
 * sets are filled from its counts, the arrays are dimensioned over those sets or over its
 * reactions, and the assignments then hand the configuration's name down to the sub-models. A walk
 * that sets dimensions and then executes assignments has to be repeated until the structure stops
 * changing, because filling a set can bring new elements that need their own values.
 */
#include "kinetics_fixture.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"

void RK_REACTIONHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(ICFG);
    TOLVANE_ADD(IRXN);
    TOLVANE_ADD(RK_IRXNCFGMODEL_SET1);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(RK_DRVFORCE_SET1);
    TOLVANE_ADD(DRVFORCE);
    TOLVANE_ADD(KEQ);
    TOLVANE_ADD(LNKEQ);
    TOLVANE_ADD(RK_CLSDIST_SET1);
    TOLVANE_ADD(CLSDIST);
}

// KEQ and LNKEQ run over the configuration's own reaction set, one element per reaction name; the
// other arrays run over integer sets that IndexSets fills.
void RK_REACTIONHOLDER::Dims() {
    RK_UVORXNCFG& cfg = *IRXNCFG;
    IRXNCFGMODEL.SetDim(RK_IRXNCFGMODEL_SET1);
    DRVFORCE.SetDim(RK_DRVFORCE_SET1);
    KEQ.SetDim(cfg.RXNSET);
    LNKEQ.SetDim(cfg.RXNSET);
    CLSDIST.SetDim(RK_CLSDIST_SET1);
}

// Each set is the range from 1 to a count of the configuration: NCONCTYPE 2 gives elements 1 and 2
// of DRVFORCE.
void RK_REACTIONHOLDER::IndexSets(tolvane::Assignments& a) {
    RK_UVORXNCFG& cfg = *IRXNCFG;
    a.indexSet(RK_IRXNCFGMODEL_SET1, RK_IntSetValue(1, 1));
    a.indexSet(RK_DRVFORCE_SET1, RK_IntSetValue(1, cfg.NCONCTYPE.Integer()));
    a.indexSet(RK_CLSDIST_SET1, RK_IntSetValue(1, cfg.NCLS.Integer()));
}

void RK_REACTIONHOLDER::Assignments(tolvane::Assignments& a) {
    RK_UVORXNCFG& cfg = *IRXNCFG;
    const char* name = IRXNCFG.String();
    a(ICFG, 1);
    a(IRXNCFGMODEL(1).IRXNCFG, name);
    a.each(RK_CLSDIST_SET1, [&](int k) {
        a(CLSDIST(k).IRXNCFG, name);
        a(CLSDIST(k).ICLS, k);
    });
    // Column 1 of ACTIVECONCTYPE holds the phase and column 2 the basis, such as "Vapor" and
    // "Molarity" for type 1.
    a.each(RK_DRVFORCE_SET1, [&](int t) {
        a(DRVFORCE(t).PHASE, cfg.ACTIVECONCTYPE(t, 1).String());
        a(DRVFORCE(t).CBASIS, cfg.ACTIVECONCTYPE(t, 2).String());
    });
}

TOLVANE_DEFINE(RK_REACTIONHOLDER);

void RK_KINHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(RK_EQUILCALC_SET1);
    TOLVANE_ADD(EQUILCALC);
}

void RK_KINHOLDER::Dims() {
    EQUILCALC.SetDim(RK_EQUILCALC_SET1);
}

void RK_KINHOLDER::IndexSets(tolvane::Assignments& a) {
    // The comparison serves as the upper bound: a named reaction gives 1 to 1, one element, and an
    // empty name gives 1 to 0, none.
    a.indexSet(RK_EQUILCALC_SET1, RK_IntSetValue(1, *IRXN.String() != '\0'));
}

void RK_KINHOLDER::Assignments(tolvane::Assignments& a) {
    a.each(RK_EQUILCALC_SET1, [&](int i) { a(EQUILCALC(i).IRXNCFG, IRXNCFG.String()); });
}

TOLVANE_DEFINE(RK_KINHOLDER);

void RK_RATEHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(LAW);
    TOLVANE_ADD(PHASES);
    TOLVANE_ADD(ICLS);
    TOLVANE_ADD(ISUBCLS);
    TOLVANE_ADD(IRXNCONCTYPE);
    TOLVANE_ADD(K);
    TOLVANE_ADD(KREV);
    TOLVANE_ADD(DRVFORCETERM);
    TOLVANE_ADD(DRVFORCETERMREV);
    TOLVANE_ADD(RATE);
    TOLVANE_ADD(CATEFF);
    TOLVANE_ADD(HOLDUP);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(RHO);
    TOLVANE_ADD(Z);
    tolvane::kinetics::RegisterRateLawArrays(*this, m);
}

void RK_RATEHOLDER::Dims() {
    RK_UVORXNCFG& cfg = *IRXNCFG;
    // These four share one element type, so one loop over pointers serves them; RATE has another
    // and is dimensioned apart.
    for (auto* a : {&K, &KREV, &DRVFORCETERM, &DRVFORCETERMREV}) a->SetDim(cfg.RXNSET);
    RATE.SetDim(cfg.RXNSET);
    CATEFF.SetDim(PHASES);
    HOLDUP.SetDim(PHASES);
    tolvane::BindToComponents(MW, *this);
    RHO.SetDim(PHASES);
    // Without a component list there is no second dimension to give, so Z is left as it is; the
    // list must be set on the holder before it is settled.
    if (RK_COMPONENTLISTNAME* list = ComponentList()) Z.SetDim(PHASES, list->ComponentSet());
    tolvane::kinetics::BindRateLawArrays(*this);
}

// The test on LAW is the upper bound, so "LHHW" gives LHHW the range 1 to 1 and the other three 1
// to 0. At most one law has an element.
void RK_RATEHOLDER::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_POWERLAW_SET1, RK_IntSetValue(1, tolvane::is(LAW, "PowerLaw")));
    a.indexSet(RK_LHHW_SET1, RK_IntSetValue(1, tolvane::is(LAW, "LHHW")));
    a.indexSet(RK_GLHHW_SET1, RK_IntSetValue(1, tolvane::is(LAW, "GLHHW")));
    a.indexSet(RK_EQUIL_SET1, RK_IntSetValue(1, tolvane::is(LAW, "Equil")));
}

void RK_RATEHOLDER::Assignments(tolvane::Assignments& a) {
    const char* name = IRXNCFG.String();
    a(PHASES, RK_StrSetValue("Vapor\"Liquid\""));
    // Class 1, subclass 1 and concentration type 1 match what ReactionConfiguration gives R1;
    // change them together.
    a(ICLS, 1);
    a(ISUBCLS, 1);
    a(IRXNCONCTYPE, 1);
    a.each(RK_POWERLAW_SET1, [&](int i) { a(POWERLAW(i).IRXNCFG, name); });
    a.each(RK_LHHW_SET1, [&](int i) { a(LHHW(i).IRXNCFG, name); });
    a.each(RK_GLHHW_SET1, [&](int i) { a(GLHHW(i).IRXNCFG, name); });
    a.each(RK_EQUIL_SET1, [&](int i) { a(EQUIL(i).IRXNCFG, name); });
}

// Lookup answers null for an absent element, so the order of the tries does not matter. Call it
// after the holder is settled, since the elements come from the index sets.
RK_ModelType* RK_RATEHOLDER::Law() {
    if (RK_ModelType* m = POWERLAW.Lookup(1)) return m;
    if (RK_ModelType* m = LHHW.Lookup(1)) return m;
    if (RK_ModelType* m = GLHHW.Lookup(1)) return m;
    return EQUIL.Lookup(1);
}

TOLVANE_DEFINE(RK_RATEHOLDER);
