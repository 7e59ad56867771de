#include "kinetics/models/concentration_wiring.h"

#include "frame/vocabulary/components.h"
#include "kinetics/models/lookup_checks.h"
#include "properties/common/external_members.h"

using namespace tolvane;

void RK_CALCCONC::Members(tolvane::Members& m) {
    TOLVANE_ADD(DRVFORCE);
    TOLVANE_ADD(ICFG);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(P);
    TOLVANE_ADD(RHO);
    TOLVANE_ADD(Z);
    TOLVANE_ADD(IRXNCFG);
}

// Each concentration model starts at the state of its phase, for the reason the entry models
// start the reaction model at theirs.
void RK_CALCCONC::Assignments(tolvane::Assignments& a) {
    if (!ExternalsBound(DRVFORCE, RHO, Z)) return;
    RK_UVORXNCFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNCFG& cfg = *config;
    const TXValue& comps = Components(*this);
    EachElement(cfg.CONCTYPESET.Value(), [&](int ct) {
        const std::string phase = cfg.ACTIVECONCTYPE(ct, 1).String();
        RK_MF2CONC* model = (*DRVFORCE).Lookup(ct);
        RK_DENS_MOL* rho = (*RHO).Lookup(phase.c_str());
        if (!model || !rho) return;
        a(model->RHO, rho->Real());
        a.each(comps, [&](const char* c) {
            RK_MOLEFRACTION* z = (*Z).Lookup(phase.c_str(), c);
            if (z) a(model->Z(c), z->Real());
        });
    });
}

// One group: per concentration type, its model's density, mole fractions and molecular weight
// from the phase the type names, which must be an active phase.
void RK_CALCCONC::Equations(Model& m) {
    if (!ExternalsBound(DRVFORCE, MW, RHO, Z)) return;
    RK_UVORXNCFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNCFG& cfg = *config;
    const TXValue& comps = Components(*this);
    m.each(cfg.CONCTYPESET, [&](int ct) {
        const std::string phase = cfg.ACTIVECONCTYPE(ct, 1).String();
        const char* ph = phase.c_str();
        kinetics::RequireActivePhase(cfg, ph, "the concentration type's phase");
        RK_MF2CONC& model = (*DRVFORCE)(ct);
        m.eq(model.RHO, (*RHO)(ph));
        m.each(comps, [&](const char* c) { m.eq(model.Z(c), (*Z)(ph, c)); });
        m.eq(model.MW, (*MW)(ph));
    });
}

TOLVANE_DEFINE_ROOT(CALCCONC);
