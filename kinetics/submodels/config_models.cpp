/*
 * Brings a reaction configuration's sizes, options and activities into a rate model's own
 * variables. Dims sizes the arrays by the configuration's sets, Assignments fills in starting
 * values, and Equations multiplies activities into a total for each reaction. These steps stop
 * early when the configuration cannot be reached, leaving the parts that need it untouched. The
 * full model's local options also decide whether a heat-of-reaction sub-model exists and how
 * adsorption powers are computed.
 */
#include "kinetics/submodels/config_models.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"

using namespace tolvane;

void RK_UVORXNBASECFGMODEL::Members(tolvane::Members& m) {
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(MWS);
    TOLVANE_ADD(BEDVOIDAGE);
    TOLVANE_ADD(CATDENSITY);
    TOLVANE_ADD(DHRXNREF, "Heat of reaction at specified reference conditions");
    TOLVANE_ADD(DHRXNCORR, "Heat of reaction correction(0 if no heat of reaction specified)");
    TOLVANE_ADD(DHRXNCORRPHASE, "Heat of reaction correction in each phase");
}

void RK_UVORXNBASECFGMODEL::Dims() {
    // The molecular weights follow the component list, so they are bound even without a
    // configuration.
    BindToComponents(MWS, *this);
    RK_UVORXNBASECFG* config = IRXNCFG.Get();
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    DHRXNREF.SetDim(cfg.RXNSET);
    DHRXNCORR.SetDim(cfg.RXNSET);
    DHRXNCORRPHASE.SetDim(cfg.ACTIVEPHASE, cfg.RXNSET);
}

void RK_UVORXNBASECFGMODEL::Assignments(tolvane::Assignments& a) {
    RK_UVORXNBASECFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    a.each(cfg.RXNSET, [&](const char* r) { a(DHRXNCORR(r), 0.0); });
    a.each(cfg.ACTIVEPHASE, [&](const char* p) {
        EachElement(cfg.RXNSET.Value(), [&](const char* r) { a(DHRXNCORRPHASE(p, r), 0.0); });
    });
}

void RK_UVORXNCFGMODEL::Members(tolvane::Members& m) {
    TOLVANE_ADD(RXNACT);
    TOLVANE_ADD(TOTALACT);
    TOLVANE_ADD(HOMFRACREAC, "Fraction varied by Homotopy when initializing reactions");
    TOLVANE_ADD(RXNSTATUS);
    TOLVANE_ADD(CALCHEATOFREACTION);
    TOLVANE_ADD(RK_CALCDHRXN_SET1);
    TOLVANE_ADD(CALCDHRXN);
    TOLVANE_ADD(POWMETHOD);
    TOLVANE_ADD(EPSPOW);
}

void RK_UVORXNCFGMODEL::Dims() {
    // This set belongs to the model itself, so the array is sized before the configuration is
    // looked up.
    CALCDHRXN.SetDim(RK_CALCDHRXN_SET1);
    RK_UVORXNBASECFG* config = IRXNCFG.Get();
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    RXNACT.SetDim(cfg.RXNACTDEF);
    TOTALACT.SetDim(cfg.RXNSET);
    RXNSTATUS.SetDim(cfg.RXNSET);
}

// The first pass sizes the heat-of-reaction model from the local option before the
// configuration's is copied into it; the second from the copy.
void RK_UVORXNCFGMODEL::IndexSets(tolvane::Assignments& a) {
    // The comparison serves as the upper bound: "Yes" gives 1..1 and one sub-model, any other
    // option gives 1..0 and none.
    a.indexSet(RK_CALCDHRXN_SET1, RK_IntSetValue(1, is(CALCHEATOFREACTION, "Yes")));
}

void RK_UVORXNCFGMODEL::Assignments(tolvane::Assignments& a) {
    RK_UVORXNBASECFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    // The single activities are fixed inputs, which leaves the totals for Equations to determine.
    a.each(cfg.RXNACTDEF, [&](const char* c) { a(RXNACT(c).SPEC(), RK_FIXED); });
    for (int copy = 0; copy < 2; ++copy)
        a.each(cfg.RXNACTDEF, [&](const char* c) { a(RXNACT(c), cfg.RXNACT(c).Real()); });
    a(HOMFRACREAC, 1);
    a(HOMFRACREAC.SPEC(), RK_FIXED);
    // Must come before the loop below, which reads this local copy to decide whether CALCDHRXN(1)
    // is given a configuration name.
    a(CALCHEATOFREACTION, cfg.CALCHEATOFREACTION.String());
    // The heat-of-reaction model reads the configuration this model names.
    a.each(RK_IntSetValue(1, is(CALCHEATOFREACTION, "Yes")).Value(),
           [&](int i) { a(CALCDHRXN(i).IRXNCFG, IRXNCFG.String()); });
    a(POWMETHOD, cfg.POWMETHOD.String());
    a(EPSPOW, 0.0001);
    // Follows the local default of 0.0001 with the configuration's value. AdsorptionPowerRows
    // hands EPSPOW to the power procedure when POWMETHOD is not "Standard".
    a(EPSPOW, cfg.EPSPOW.Real());
}

// The total activity of each reaction: the product of the activities of its activity classes.
void RK_UVORXNCFGMODEL::Equations(Model& m) {
    RK_UVORXNBASECFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNBASECFG& cfg = *config;
    m.each(cfg.RXNSET, [&](const char* r) {
        // Activities of 0.8 and 0.5 in ACTIVEACT(r) give a total of 0.4. A class listed for
        // several reactions enters each of their products.
        m.eq(TOTALACT(r), product(
                              cfg.ACTIVEACT(r), [&](const char* c) -> auto& { return RXNACT(c); }));
    });
}

TOLVANE_DEFINE_ROOT(UVORXNBASECFGMODEL);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_UVORXNBASECFGMODEL);
TOLVANE_DEFINE_ROOT(UVORXNCFGMODEL);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_UVORXNCFGMODEL);
