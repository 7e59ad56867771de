/*
 * Connects one evaluation point to a reaction model and writes the rows that bind the two. The
 * point's temperature, pressure, composition and density go into the reaction model for the
 * reacting phase, and that phase's generation rates and heat correction come back as the point's
 * results. The plain and custom models share templates for dimensions, member registration and
 * rows, and differ in their call ids, descriptions, registration order and the place of the
 * heat-correction row. Assignments names the configuration to the sub-models, which need that name
 * to size themselves and to write their own equations.
 */
#include "kinetics/models/single_point_rate.h"

#include "kinetics/models/entry_rows.h"

using namespace tolvane;
using namespace tolvane::kinetics;

namespace {

// Each model has its own set of ids: the weights id goes to the molecular weight call and the
// whole set to the density call, so the two models' sets must not be exchanged.
constexpr EntryCalls kSinglePointPlainCalls{177565232, 177569600, 177570512};
constexpr EntryCalls kSinglePointCustomCalls{177589512, 177592776, 177593688};

// The twelve groups of a single-point model: molecular weights, their binding, the catalyst
// data, the state, the holdups, the density, the composition, the density binding and the
// rates; then the reference heats and the heat correction, which the custom model writes in the
// other order.
template <class H>
void SinglePointRows(Model& m, H& h, RK_UVORXNBASECFGMODEL& model, RK_UVORXNBASEMODEL& rxn,
                     const EntryCalls& ids, bool correctionFirst) {
    auto* cfg = Resolve(h.IRXNCFG);
    if (!cfg) return;
    // The string owns the text that ph points to and must outlive every row below that uses ph.
    const std::string phase = ReactingPhase(h, rxn);
    const char* ph = phase.c_str();
    const TXValue& comps = Components(h);
    // The reaction model's concentrations take the point's fractions as given (each times the
    // density), while its molecular weight divides them by their sum: fractions that do not sum to
    // one would give a state of two compositions at once.
    m.fractions("Z", comps, h.Z);
    MolecularWeightCall(m, h, ids.weights);
    ConfigurationWeightRows(m, h, model);
    CatalystRows(m, h, model);
    m.eq(rxn.T, h.T);
    m.eq(rxn.P, h.P);
    // Holdups start at 0 in the reaction model and multiply every term of COMPRATE and of the
    // phase heat corrections, so these rows decide whether the point shows any reaction.
    HoldupRows(m, rxn);
    DensityCall(
        m, h, h.T, h.P, [&](const char* c) -> auto& { return h.Z(c); }, h.RHO, ids);
    // Composition and density are bound for the reacting phase only; the reaction model's other
    // active phases get no such rows here.
    m.each(comps, [&](const char* c) { m.eq(rxn.Z(ph, c), h.Z(c)); });
    m.eq(rxn.RHO(ph), h.RHO);
    m.each(comps, [&](const char* c) { m.eq(h.RATE(c), rxn.COMPRATE(ph, c)); });
    // Takes the correction of the reacting phase, not the reaction model's total over all phases.
    // Kept as a callable so that the single row can go on either side of the reference heats.
    const auto correction = [&] { m.eq(h.QRXNCORR, rxn.QRXNCORRPHASE(ph)); };
    if (correctionFirst) correction();
    ReferenceHeatRows(m, h, *cfg, model);
    if (!correctionFirst) correction();
}

template <class H> void SinglePointDims(H& h) {
    BindToComponents(h.Z, h);
    BindToComponents(h.MWS, h);
    BindToComponents(h.RATE, h);
    // The reference heats are indexed by reaction, not by component, so they alone need the
    // configuration and stay unsized while there is none.
    if (auto* cfg = h.IRXNCFG.Get()) h.DHRXNREF.SetDim(cfg->RXNSET);
}

// The descriptions of the members both single-point models declare, which differ by model.
struct SinglePointTexts {
    const char* phase;
    const char* rho;
    const char* voidage;
    const char* correction;
};
// A null marks a member for which that model gives no description: here the heat correction, in
// the custom texts the phase.
constexpr SinglePointTexts kSinglePointPlainTexts{
    "Phase in which reaction occurs", "Molar density in specified phase", "Bed voidage", nullptr};
constexpr SinglePointTexts kSinglePointCustomTexts{nullptr, "Molar density", "Reactor bed voidage",
                                                   "Heat of reaction correction to duty"};

// Covers only the run of members that both models register in the same order. IRXNCFG and the
// sub-models stay with the callers, since the plain model puts IRXNCFG before this run and its
// sub-models after it, while the custom model registers them all first.
template <class H>
void RegisterSinglePointMembers(H& h, tolvane::Members& m, const SinglePointTexts& t) {
    m.add(h.PHASE, "PHASE", t.phase);
    m.add(h.T, "T", "Temperature");
    m.add(h.P, "P", "Pressure");
    m.add(h.Z, "Z", "Mole fractions in specified phase");
    m.add(h.MWS, "MWS");
    m.add(h.RHO, "RHO", t.rho);
    m.add(h.SOLIDCATALYSTPRESENT, "SOLIDCATALYSTPRESENT",
          "Are solid-catalyzed reactions taking place?");
    m.add(h.BEDVOIDAGE, "BEDVOIDAGE", t.voidage);
    m.add(h.CATDENSITY, "CATDENSITY", "Catalyst mass density");
    m.add(h.RATE, "RATE", "Component generation rates per unit phase volume");
    m.add(h.DHRXNREF, "DHRXNREF", "Heat of reaction at reference conditions");
    m.add(h.QRXNCORR, "QRXNCORR", t.correction);
}

} // namespace

void RK_UVORXNRATE::Members(tolvane::Members& m) {
    TOLVANE_ADD(IRXNCFG);
    RegisterSinglePointMembers(*this, m, kSinglePointPlainTexts);
    TOLVANE_ADD(RK_IRXNCFGMODEL_SET1);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(IRXNMODEL);
}

void RK_UVORXNRATE::Dims() {
    SinglePointDims(*this);
    IRXNCFGMODEL.SetDim(RK_IRXNCFGMODEL_SET1);
}

void RK_UVORXNRATE::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_IRXNCFGMODEL_SET1, kOneConfiguration);
}

void RK_UVORXNRATE::Assignments(tolvane::Assignments& a) {
    const char* name = IRXNCFG.String();
    a(SOLIDCATALYSTPRESENT, "No");
    // Goes over the same set that IndexSets gives the array, so exactly the existing elements are
    // named.
    a.each(kOneConfiguration.Value(), [&](int i) { a(IRXNCFGMODEL(i).IRXNCFG, name); });
    a(IRXNMODEL.IRXNCFG, name);
    StartPointState(
        a, IRXNMODEL, PHASE.String(), Components(*this), T,
        P, [&](const char* c) -> auto& { return Z(c); }, RHO);
}

// Without a first configuration model no rows are written at all.
void RK_UVORXNRATE::Equations(Model& m) {
    if (RK_UVORXNBASECFGMODEL* model = FirstConfigModel(IRXNCFGMODEL))
        SinglePointRows(m, *this, *model, IRXNMODEL, kSinglePointPlainCalls, false);
}

void RK_UVORXNRATECUSTOM::Members(tolvane::Members& m) {
    TOLVANE_ADD(RK_IRXNCFGMODEL_SET1);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(IRXNMODEL);
    TOLVANE_ADD(IRXNCFG);
    RegisterSinglePointMembers(*this, m, kSinglePointCustomTexts);
}

void RK_UVORXNRATECUSTOM::Dims() {
    // The array is replaceable, so its link is tested before it is sized; the plain model owns its
    // array and needs no test.
    if (auto* models = IRXNCFGMODEL.Link()) models->SetDim(RK_IRXNCFGMODEL_SET1);
    SinglePointDims(*this);
}

void RK_UVORXNRATECUSTOM::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_IRXNCFGMODEL_SET1, kOneConfiguration);
}

void RK_UVORXNRATECUSTOM::Assignments(tolvane::Assignments& a) {
    const char* name = IRXNCFG.String();
    a(SOLIDCATALYSTPRESENT, "No");
    // Only the custom model gives its heat correction a start here.
    a(QRXNCORR, 0.0);
    a.each(kOneConfiguration.Value(), [&](int i) { a((*IRXNCFGMODEL)(i).IRXNCFG, name); });
    a((*IRXNMODEL).IRXNCFG, name);
    StartPointState(
        a, *IRXNMODEL, PHASE.String(), Components(*this), T,
        P, [&](const char* c) -> auto& { return Z(c); }, RHO);
}

// Uses the replaceable reaction model through its base type, so a replacement only has to offer
// the base members. The base states no equations itself, so those for COMPRATE and QRXNCORRPHASE
// have to come from the replacement.
void RK_UVORXNRATECUSTOM::Equations(Model& m) {
    if (RK_UVORXNBASECFGMODEL* model = FirstConfigModel(*IRXNCFGMODEL))
        SinglePointRows(m, *this, *model, *IRXNMODEL, kSinglePointCustomCalls, true);
}

TOLVANE_DEFINE_ROOT(UVORXNRATE);
TOLVANE_DEFINE_ROOT(UVORXNRATECUSTOM);
