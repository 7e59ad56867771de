/*
 * Rates one reaction by a driving force and an adsorption expression built from its own terms. The
 * term count sizes ADSTERMSET, which indexes the constants, their scales and the concentration
 * powers. Assignments works through these in the order of dependence: concentrations, constants,
 * powers, scale, expression, and last the rate, each step reading values the earlier ones stored.
 * Equations states the same relations as rows for the solver, where their order carries no values
 * forward.
 */
#include "kinetics/rate_laws/lhhw_rate.h"

#include "kinetics/submodels/adsorption_rows.h"

using namespace tolvane;
using namespace tolvane::kinetics;

namespace {
constexpr PowerCalls kLhhwCalls{178230002, 178230003};
constexpr int kAdsorptionCall = 178230001;
// The temperature, in C, at which the adsorption constants scale the expression.
constexpr double kScaleTemperature = 25.0;
} // namespace

void RK_LHHWRXNRATE::Members(tolvane::Members& m) {
    RegisterRateLawExternals(*this, m);
    TOLVANE_ADD(DFC, "Driving force constant for forward reaction");
    TOLVANE_ADD(DFCREV, "Driving force constant for reverse reaction");
    TOLVANE_ADD(ADSTERMSET, "Set of LHHW adsorption terms");
    TOLVANE_ADD(ACTIVECOMPS);
    TOLVANE_ADD(DRVSCALE, "Scaling factor for driving force");
    TOLVANE_ADD(ADSSCALE, "Scaling factor for the adsorption expression");
    TOLVANE_ADD(KADTERMSCALE, "Scaling factor for kadterm");
    TOLVANE_ADD(LNKADS);
    TOLVANE_ADD(KADS);
    TOLVANE_ADD(ADSEXPRESS);
    TOLVANE_ADD(COMPDRVFORCETERM, "Driving force contribution of a component");
    TOLVANE_ADD(COMPDRVFORCETERMREV, "Reverse driving force contribution of a component");
    TOLVANE_ADD(CONCUSER, "Concentration in user-specified units");
    TOLVANE_ADD(ADSCOMPDRVFORCETERM);
    TOLVANE_ADD(RK_EQUILCALC_SET1);
    TOLVANE_ADD(EQUILCALC);
}

void RK_LHHWRXNRATE::Dims() {
    KADTERMSCALE.SetDim(ADSTERMSET);
    LNKADS.SetDim(ADSTERMSET);
    KADS.SetDim(ADSTERMSET);
    BindDrivingForce(*this);
    // The configuration or its component list may not be attached yet; the array is then left
    // without dimensions instead of dereferencing null.
    if (RK_UVORXNCFG* cfg = IRXNCFG.Get())
        if (RK_COMPONENTLISTNAME* list = cfg->ComponentList())
            ADSCOMPDRVFORCETERM.SetDim(ADSTERMSET, list->ComponentSet());
    EQUILCALC.SetDim(RK_EQUILCALC_SET1);
}

void RK_LHHWRXNRATE::IndexSets(tolvane::Assignments& a) {
    RK_UVORXNPARAMUNION* p = FindRecord(*this);
    a.indexSet(RK_EQUILCALC_SET1, RK_IntSetValue(1, p && AutomaticReverse(*p) ? 1 : 0));
}

// The statements in their order. Without adsorption terms the expression starts at 1, its row's
// solution, rather than at whatever value the variable last held, which the first rate would
// divide by.
void RK_LHHWRXNRATE::Assignments(tolvane::Assignments& a) {
    if (!ExternalsBound(DRVFORCE, ICFG, IRXN, IRXNCFGMODEL, IRXNCONCTYPE, K, KEQ, KREV, RATE, T,
                        DRVFORCETERM, DRVFORCETERMREV))
        return;
    LawScope s = Scope(*this);
    RK_LHHWRXNPARAM& law = s.p.LHHW(1);
    RK_COMPONENTLISTNAME* list = (*IRXNCFG).ComponentList();
    const TXValue components = list ? list->ComponentSet().Value() : TXValue::StringSet({});
    AssignStartConstants(*this, a);
    // This has to come before the loops below, which run over the set: a count of 3 gives 1 to 3,
    // a count of 0 an empty set.
    a(ADSTERMSET, RK_IntSetValue(1, law.NADSTERM.Integer()));
    // Collects the components of all terms, so that one which adsorbs but takes no part in the
    // driving force is still handed to AssignComponents.
    TXValue adsorbed = TXValue::StringSet({});
    EachElement(ADSTERMSET.Value(),
                [&](int i) { adsorbed += law.ADSPARAM(i).ACTIVECOMPS.Value(); });
    AssignComponents(*this, a, s.p, adsorbed);
    AssignUnitScale(*this, a);
    a(ADSSCALE.SPEC(), RK_FIXED);
    a(ADSSCALE, 1.0);
    a.each(ADSTERMSET, [&](int i) { a(KADTERMSCALE(i).SPEC(), RK_FIXED); });
    a.each(ADSTERMSET, [&](int i) { a(KADTERMSCALE(i), 1.0); });
    AssignFactorFloors(*this, a, s.p);
    AssignConcentrationFloors(*this, a);
    const auto eachTermAndComponent = [&](auto&& body) {
        a.each(ADSTERMSET, [&](int i) {
            EachElement(components, [&](const char* c) { body(ADSCOMPDRVFORCETERM(i, c)); });
        });
    };
    // Every pair of term and component starts fixed at 1, a neutral factor. Only the pairs a term
    // really uses are freed further down, so the others never become unknowns.
    eachTermAndComponent([&](RK_REALVARIABLE& v) { a(v.SPEC(), RK_FIXED); });
    eachTermAndComponent([&](RK_REALVARIABLE& v) { a(v, 1.0); });
    eachTermAndComponent([&](RK_REALVARIABLE& v) { a(v.LOWER(), 0); });
    AssignEquilibriumConfiguration(*this, a);
    AssignConcentrations(*this, a, s.p);

    const double toKelvin = (*C_TO_K).Real();
    const double tk = (*T).Real() + toKelvin;
    const bool scaled = PressureScaled(s.p);
    // The 3 is the number of statements per term. Skip stands in for the scale when the law is not
    // pressure scaled, so both paths count the same; keep the number in step when adding a
    // statement.
    EachWithStatements(a, ADSTERMSET.Value(), 3, [&](int i) {
        if (scaled)
            a(KADTERMSCALE(i),
              std::exp(LnAdsorptionConstant(law, i, toKelvin + kScaleTemperature)));
        else
            Skip(a, 1);
        a(LNKADS(i), LnAdsorptionConstant(law, i, tk));
        // Reads back the logarithm stored just above, so the two lines cannot change places.
        a(KADS(i), std::exp(LNKADS(i).Real()));
    });
    EachWithStatements(a, ADSTERMSET.Value(), 2, [&](int i) {
        RK_ADSPARAM& term = law.ADSPARAM(i);
        EachWithStatements(a, term.ACTIVECOMPS.Value(), 2, [&](const char* c) {
            a(ADSCOMPDRVFORCETERM(i, c).SPEC(), RK_FREE);
            // Needs the concentrations that AssignConcentrations has already set; the exponent
            // belongs to this term, so one component can have different powers in different terms.
            a(ADSCOMPDRVFORCETERM(i, c), FloorPower(CONCUSER(c).Real(), term.EXPONENT(c).Real()));
        });
    });
    const double power = law.ADS_POWER.Real();
    const bool terms = law.NADSTERM.Integer() > 0;
    // Both branches take two statement places, one assigned and one skipped. The scale must be
    // settled here because the expression below is divided by it.
    if (scaled && terms) {
        a(ADSSCALE, std::pow(AdsorptionScaleSum(*this, law, (*BAR_TO_N_M2).Real()), power));
        Skip(a, 1);
    } else {
        Skip(a, 1);
        a(ADSSCALE, 1.0);
    }
    // Each term adds its constant times the product of its concentration powers. With constants 2
    // and 3, products 1 and 0.5, power 2 and scale 1, the sum is 3.5 and the expression 12.25.
    double sum = 0.0;
    EachElement(ADSTERMSET.Value(), [&](int i) {
        sum += KADS(i).Real() *
               ProductOver(law.ADSPARAM(i).ACTIVECOMPS.Value(),
                           [&](const char* c) { return ADSCOMPDRVFORCETERM(i, c).Real(); });
    });
    a(ADSEXPRESS, terms ? std::pow(sum, power) / ADSSCALE.Real() : 1.0);
    AssignRateConstant(*this, a, s);
    AssignForwardForce(*this, a, s, true);
    AssignReverseForce(*this, a, s, law, false);
    AssignAdsorbedRate(*this, a, s, ADSEXPRESS.Real(), ADSSCALE.Real());
}

// Nine groups: the concentrations, the adsorption constants, the adsorbed concentration powers,
// the adsorption expression, the rate constant, the forward factors, the forward driving force,
// the reverse block and the rate.
void RK_LHHWRXNRATE::Equations(Model& m) {
    // HOLDUP and CATEFF are required here but not in Assignments, so start values can be set while
    // no rows are stated.
    if (!ExternalsBound(DRVFORCE, ICFG, IRXN, IRXNCFGMODEL, IRXNCONCTYPE, K, KEQ, KREV, RATE, T,
                        DRVFORCETERM, DRVFORCETERMREV, HOLDUP, CATEFF))
        return;
    LawScope s = Scope(*this);
    RK_UVORXNPARAMUNION& p = s.p;
    RK_LHHWRXNPARAM& law = p.LHHW(1);
    const char* r = s.r();
    ConcentrationRows(m, *this, s, nullptr);
    AdsorptionConstantRows(m, *this, law);
    AdsorptionPowerRows(m, *this, law, s.model, kAdsorptionCall);
    AdsorptionExpressionRow(m, *this, law);
    RateConstantRow(m, *this, s);
    PowerRows(m, *this, s, p.ACTIVECOMPS, p.EXPONENT, COMPDRVFORCETERM, kLhhwCalls.forward);
    DrivingForceRow(m, *this, "DFTerm", (*DRVFORCETERM)(r), DFC, p.ACTIVECOMPS, COMPDRVFORCETERM);
    // These four rows pin DFC at 1 and the reverse constant, force and rate constant at 0, giving
    // each of the four variables an equation of its own.
    ReverseRows(m, *this, s, law, kLhhwCalls, [&] {
        m.res(-1.0 + DFC);
        m.eq0(DFCREV);
        m.eq0((*DRVFORCETERMREV)(r));
        m.eq0((*KREV)(r));
    });
    AdsorbedRateRow(m, *this, s, ADSEXPRESS, ADSSCALE);
}

TOLVANE_DEFINE_ROOT(LHHWRXNRATE);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_LHHWRXNRATE);
