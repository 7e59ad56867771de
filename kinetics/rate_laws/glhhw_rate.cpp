/*
 * Rates one reaction by a driving force and an adsorption expression it does not compute itself.
 * ClassModel finds the model that holds the expression, and its ADSEXPRESS and ADSSCALE enter both
 * the start value and the row of the rate. Assignments and Equations return at once while an
 * external they list is unbound, then pass one scope through the shared helpers.
 */
#include "kinetics/rate_laws/glhhw_rate.h"

using namespace tolvane;
using namespace tolvane::kinetics;

namespace {
constexpr PowerCalls kGlhhwCalls{178220001, 178220002};
} // namespace

// The class number picks the element of CLSDIST and the subclass number the element of its GLHHW
// array. Nothing is checked here, so call it only once CLSDIST, ICLS and ISUBCLS are bound, as
// both callers do through ExternalsBound.
RK_GLHHWCLSDIST& RK_GLHHWRXNRATE::ClassModel() {
    return (*CLSDIST)((*ICLS).Integer()).GLHHW((*ISUBCLS).Integer());
}

void RK_GLHHWRXNRATE::Members(tolvane::Members& m) {
    RegisterRateLawExternals(*this, m);
    TOLVANE_ADD(DFC, "Driving force constant for forward reaction");
    TOLVANE_ADD(DFCREV, "Driving force constant for reverse reaction");
    TOLVANE_ADD(COMPDRVFORCETERM, "Driving force contribution of a component");
    TOLVANE_ADD(COMPDRVFORCETERMREV, "Reverse driving force contribution of a component");
    TOLVANE_ADD(ACTIVECOMPS);
    TOLVANE_ADD(CONCUSER, "Concentration in user-specified units");
    TOLVANE_ADD(DRVSCALE, "Scaling factor for driving force");
    TOLVANE_ADD(RK_EQUILCALC_SET1);
    TOLVANE_ADD(EQUILCALC);
}

void RK_GLHHWRXNRATE::Dims() {
    BindDrivingForce(*this);
    EQUILCALC.SetDim(RK_EQUILCALC_SET1);
}

void RK_GLHHWRXNRATE::IndexSets(tolvane::Assignments& a) {
    RK_UVORXNPARAMUNION* p = FindRecord(*this);
    // A null record counts as no automatic reverse. The range is then 1 to 0, which is empty, so
    // EQUILCALC has no element.
    a.indexSet(RK_EQUILCALC_SET1, RK_IntSetValue(1, p && AutomaticReverse(*p) ? 1 : 0));
}

void RK_GLHHWRXNRATE::Assignments(tolvane::Assignments& a) {
    if (!ExternalsBound(CLSDIST, DRVFORCE, ICFG, ICLS, IRXN, IRXNCFGMODEL, IRXNCONCTYPE, ISUBCLS, K,
                        KEQ, KREV, RATE, T, DRVFORCETERM, DRVFORCETERMREV))
        return;
    LawScope s = Scope(*this);
    RK_UVORXNPARAMUNION& p = s.p;
    AssignStartConstants(*this, a);
    AssignFactorFloors(*this, a, p);
    AssignComponents(*this, a, p, TXValue::StringSet({}));
    AssignConcentrationFloors(*this, a);
    AssignUnitScale(*this, a);
    AssignEquilibriumConfiguration(*this, a);
    AssignRateConstant(*this, a, s);
    AssignConcentrations(*this, a, p);
    AssignForwardForce(*this, a, s, false);
    AssignReverseForce(*this, a, s, p.GLHHW(1), true);
    RK_GLHHWCLSDIST& cls = ClassModel();
    // The start rate uses the values the class model holds at this moment, so a later change there
    // does not reach it until the assignments run again.
    AssignAdsorbedRate(*this, a, s, cls.ADSEXPRESS.Real(), cls.ADSSCALE.Real());
    FixUnreadReverseConstant(*this, a, p);
}

// Six groups, those of the power law, with the class model's adsorption expression in the rate.
void RK_GLHHWRXNRATE::Equations(Model& m) {
    if (!ExternalsBound(CLSDIST, DRVFORCE, ICFG, ICLS, IRXN, IRXNCFGMODEL, IRXNCONCTYPE, ISUBCLS, K,
                        KEQ, KREV, RATE, T, DRVFORCETERM, DRVFORCETERMREV, HOLDUP, CATEFF))
        return;
    LawScope s = Scope(*this);
    RK_UVORXNPARAMUNION& p = s.p;
    const char* r = s.r();
    RateConstantRow(m, *this, s);
    ConcentrationRows(m, *this, s, "ConcU");
    PowerRows(m, *this, s, p.ACTIVECOMPS, p.EXPONENT, COMPDRVFORCETERM, kGlhhwCalls.forward);
    DrivingForceRow(m, *this, "DFTerm", (*DRVFORCETERM)(r), DFC, p.ACTIVECOMPS, COMPDRVFORCETERM);
    ReverseRows(m, *this, s, p.GLHHW(1), kGlhhwCalls, WithoutReverse(m, *this, r));
    RK_GLHHWCLSDIST& cls = ClassModel();
    AdsorbedRateRow(m, *this, s, cls.ADSEXPRESS, cls.ADSSCALE);
}

TOLVANE_DEFINE_ROOT(GLHHWRXNRATE);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_GLHHWRXNRATE);
