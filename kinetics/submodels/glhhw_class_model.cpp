/*
 * Computes the adsorption expression of one subclass of a generalised-LHHW class. Assignments
 * builds the term and component sets, finds the concentration type that matches the subclass, and
 * sets the scales and the fixed or free state of the power terms. Equations then relies on those
 * sets and that type to write rows from driving-force concentrations through power terms to the
 * final expression. The subclass parameters come from the configuration, while the power method
 * comes from the rate model's configuration model.
 */
#include "kinetics/submodels/glhhw_class_model.h"

#include "kinetics/submodels/adsorption_rows.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "procedures/machinery/procedure_call_site.h"
#include "procedures/utility/utility_procedures.h"
#include "properties/common/external_members.h"

#include <cmath>
#include <string>

using namespace tolvane;

namespace {

// Passed to AdsorptionPowerRows as the call number of the power procedure; the explicit "Standard"
// rows do not use it.
constexpr int kPowerCall = 177143960;
// The temperature, in C, at which the adsorption constants scale the expression.
constexpr double kScaleTemperature = 25.0;

// The assignment statements after the global links, in their order.
enum GlhhwStatement : int {
    // Each enumerator is an offset from the first free statement number, so inserting or moving
    // one shifts the numbers after it. Exclusive branches have their own places, such as 11 and 12
    // for the term scales.
    kTerms,
    kComponents,
    kConcentrationFloor,
    kConcentrationType,
    kScaleSpec,
    kScale,
    kTermScaleSpec,
    kTermScale,
    kPowerTermSpec,
    kPowerTerm,
    kPowerTermFloor,
    kTermScaleAt25,
    kTermScaleOne,
    kActivePowerTermSpec,
    kScaleOfTerms,
    kScaleOne,
    // Stays last, so that its value, 16, is the number of places to reserve.
    kGlhhwStatements,
};

// Partial pressures in N/sqm are scaled by their values at 1 bar.
bool ScaledByPressure(const RK_GLHHWCLSPARAM& s) {
    return is(s.CBASIS, "Partial pressure") && is(s.PRESUNIT, "N/sqm");
}

} // namespace

// ICLS is dereferenced without a test, so callers check that it is bound first, as Assignments and
// Equations do. The union that holds this model sets ISUBCLS.
RK_GLHHWCLSPARAM& RK_GLHHWCLSDIST::Subclass() {
    return (*IRXNCFG).CLSPARAM((*ICLS).Integer()).GLHHW(ISUBCLS.Integer());
}

void RK_GLHHWCLSDIST::Members(tolvane::Members& m) {
    tolvane::kinetics::RegisterClassState(*this, m);
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(ISUBCLS, "UVO internal parameter; do not modify.");
    TOLVANE_ADD(ICLSCONCTYPE, "UVO internal parameter; do not modify.");
    TOLVANE_ADD(ADSTERMSET, "Set for adsorption terms");
    TOLVANE_ADD(ACTIVECOMPS);
    TOLVANE_ADD(CONCUSER, "Concentration is user-specified units");
    TOLVANE_ADD(LNKADS);
    TOLVANE_ADD(KADS);
    TOLVANE_ADD(ADSEXPRESS);
    TOLVANE_ADD(ADSSCALE, "Scaling factor for the adsorption expression");
    TOLVANE_ADD(KADTERMSCALE, "Scaling factor for kadterm");
    TOLVANE_ADD(ADSCOMPDRVFORCETERM);
}

void RK_GLHHWCLSDIST::Dims() {
    CONCUSER.SetDim(ACTIVECOMPS);
    LNKADS.SetDim(ADSTERMSET);
    KADS.SetDim(ADSTERMSET);
    KADTERMSCALE.SetDim(ADSTERMSET);
    // Covers the whole component list, not just the active components, so a term also has entries
    // for components it does not use.
    if (RK_COMPONENTLISTNAME* list = ComponentList())
        ADSCOMPDRVFORCETERM.SetDim(ADSTERMSET, list->ComponentSet());
}

// The concentration type of the subclass is the configuration's with its phase and basis; a
// subclass whose phase and basis no type has is reported, since its concentrations would come
// from whatever type the index last named.
void RK_GLHHWCLSDIST::Assignments(tolvane::Assignments& a) {
    if (!ExternalsBound(ICLS)) return;
    const int first = a.Next();
    const auto at = [&](GlhhwStatement s) -> tolvane::Assignments& {
        a.number(first + s);
        return a;
    };
    RK_UVORXNCFG& cfg = *IRXNCFG;
    RK_GLHHWCLSPARAM& s = Subclass();
    const TXValue& components = Components(*this);
    const double toKelvin = (*C_TO_K).Real();
    const double bar = (*BAR_TO_N_M2).Real();

    // Assigned first because the union of active components below, and most later loops, run over
    // this set.
    at(kTerms)(ADSTERMSET, RK_IntSetValue(1, s.NADSTERM.Integer()));
    TXValue active = TXValue::StringSet({});
    EachElement(ADSTERMSET.Value(), [&](int i) { active += s.ADSPARAM(i).ACTIVECOMPS.Value(); });
    at(kComponents)(ACTIVECOMPS, RK_StrSetValue(active));
    at(kConcentrationFloor).each(ACTIVECOMPS, [&](const char* c) { a(CONCUSER(c).LOWER(), 0); });
    bool matched = false;
    // The loop does not stop at a match, so if several types share the phase and basis the last
    // one is kept. Equations uses the index to pick the DRVFORCE element.
    at(kConcentrationType).each(cfg.CONCTYPESET, [&](int ct) {
        if (is(s.PHASE, cfg.ACTIVECONCTYPE(ct, 1).String()) &&
            is(s.CBASIS, cfg.ACTIVECONCTYPE(ct, 2).String())) {
            a(ICLSCONCTYPE, ct);
            matched = true;
        }
    });
    if (!matched)
        FailureSink::Report(
            std::string("no concentration type of the configuration has the phase \"") +
            s.PHASE.String() + "\" and the basis \"" + s.CBASIS.String() + "\" of the class");
    at(kScaleSpec)(ADSSCALE.SPEC(), RK_FIXED);
    at(kScale)(ADSSCALE, 1.0);
    at(kTermScaleSpec).each(ADSTERMSET, [&](int i) { a(KADTERMSCALE(i).SPEC(), RK_FIXED); });
    at(kTermScale).each(ADSTERMSET, [&](int i) { a(KADTERMSCALE(i), 1.0); });
    const auto eachTermAndComponent = [&](GlhhwStatement st, auto&& body) {
        at(st).each(ADSTERMSET, [&](int i) {
            EachElement(components, [&](const char* c) { body(ADSCOMPDRVFORCETERM(i, c)); });
        });
    };
    // Every entry starts fixed at 1; the entries that get a row in Equations are freed further
    // down, which must happen after this.
    eachTermAndComponent(kPowerTermSpec, [&](RK_REALVARIABLE& v) { a(v.SPEC(), RK_FIXED); });
    eachTermAndComponent(kPowerTerm, [&](RK_REALVARIABLE& v) { a(v, 1.0); });
    eachTermAndComponent(kPowerTermFloor, [&](RK_REALVARIABLE& v) { a(v.LOWER(), 0); });
    if (ScaledByPressure(s)) {
        // These scales must be set before ADSSCALE, because AdsorptionScaleSum reads them.
        at(kTermScaleAt25).each(ADSTERMSET, [&](int i) {
            a(KADTERMSCALE(i),
              std::exp(kinetics::LnAdsorptionConstant(s, i, toKelvin + kScaleTemperature)));
        });
    } else {
        at(kTermScaleOne).each(ADSTERMSET, [&](int i) { a(KADTERMSCALE(i), 1); });
    }
    // AdsorptionPowerRows determines just these entries, so freeing any other would leave a
    // variable without a row.
    at(kActivePowerTermSpec).each(ADSTERMSET, [&](int i) {
        EachElement(s.ADSPARAM(i).ACTIVECOMPS.Value(),
                    [&](const char* c) { a(ADSCOMPDRVFORCETERM(i, c).SPEC(), RK_FREE); });
    });
    // One term with a scale of 2e-5, a single exponent of 1 and a bar of 100000 sums to 2; with an
    // adsorption power of 2, ADSSCALE becomes 4. Without terms the sum would be 0, and ADSSCALE is
    // a divisor in the expression, so that case keeps 1.
    if (ScaledByPressure(s) && s.NADSTERM.Integer() > 0) {
        at(kScaleOfTerms)(
            ADSSCALE, std::pow(kinetics::AdsorptionScaleSum(*this, s, bar), s.ADS_POWER.Real()));
    } else {
        at(kScaleOne)(ADSSCALE, 1.0);
    }
    // Moves past the whole block whichever branches ran, so later statements keep their numbers.
    a.number(first + kGlhhwStatements);
}

// Four groups: the adsorption constants, the concentrations in the user's units, the power terms
// and the expression.
void RK_GLHHWCLSDIST::Equations(Model& m) {
    if (!ExternalsBound(DRVFORCE, ICFG, ICLS, IRXNCFGMODEL, T)) return;
    RK_GLHHWCLSPARAM& s = Subclass();
    RK_UVORXNCFGMODEL& cfgModel = (*IRXNCFGMODEL)((*ICFG).Integer());
    kinetics::AdsorptionConstantRows(m, *this, s);
    m.each(ACTIVECOMPS, [&](const char* c) {
        m.each(TXValue::IntegerSet({ICLSCONCTYPE.Integer()}), [&](int j) {
            // The offset is subtracted before dividing, so it is in the unit of CONC: with an
            // offset and a factor of 100000 each, 300000 becomes 2.
            m.eq(CONCUSER(c), ((*DRVFORCE)(j).CONC(c) - s.CONCUNITCONV2) / s.CONCUNITCONV1);
        });
    });
    kinetics::AdsorptionPowerRows(m, *this, s, cfgModel, kPowerCall);
    // A single term with KADS of 2 and a power term of 3 gives 6; with an adsorption power of 2
    // and an ADSSCALE of 4 the expression is 36 / 4 = 9.
    kinetics::AdsorptionExpressionRow(m, *this, s);
}

TOLVANE_DEFINE_ROOT(GLHHWCLSDIST);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_GLHHWCLSDIST);
