/*
 * Writes the equations for reaction rates along a profile of points, where a point has its own
 * temperature, pressure, composition and reaction model. Two models share the templates: one holds
 * its sub-models directly, the other reaches them through links, and both pass in a callable that
 * answers the reaction model of a point. The point count fills the index sets that size the
 * arrays, the assignments hand down the configuration name and a starting state, and the equations
 * give each point's state to its reaction model and take rates and heat corrections back.
 */
#include "kinetics/models/plug_flow_rate.h"

#include "kinetics/models/entry_rows.h"

using namespace tolvane;
using namespace tolvane::kinetics;

namespace {

// Filled by position: weights, liquid density, vapour density. The two models use different
// identifiers, so their calls stay apart.
constexpr EntryCalls kPlainCalls{177506144, 177510808, 177511696};
constexpr EntryCalls kCustomCalls{177539248, 177540800, 177541688};

// The points 1 to NPOINTS; none for a count below 1, which the equations then report.
template <class H> RK_IntSetValue Points(H& h) {
    return RK_IntSetValue(1, h.NPOINTS.Integer());
}

// The per-point arrays, each over the components and its own index set of the points.
template <class H> void PlugFlowDims(H& h) {
    h.T.SetDim(h.RK_T_SET1);
    h.P.SetDim(h.RK_P_SET1);
    // Z and RATE need the component set for their first index, so they are dimensioned only when
    // there is a component list.
    if (RK_COMPONENTLISTNAME* list = h.ComponentList()) {
        h.Z.SetDim(list->ComponentSet(), h.RK_Z_SET2);
        h.RATE.SetDim(list->ComponentSet(), h.RK_RATE_SET2);
    }
    BindToComponents(h.MWS, h);
    h.RHO.SetDim(h.RK_RHO_SET1);
    // The reference heats run over the configuration's reactions, not over the points, and wait
    // until the configuration is found.
    if (auto* cfg = h.IRXNCFG.Get()) h.DHRXNREF.SetDim(cfg->RXNSET);
    h.QRXNCORR.SetDim(h.RK_QRXNCORR_SET1);
}

template <class H> void PointSets(tolvane::Assignments& a, H& h) {
    // All six sets get one range, so that a point has its temperature, pressure, fractions,
    // density, rates and correction together: with NPOINTS 3 each set holds 1, 2 and 3. The set of
    // the reaction models is filled separately, by each model's IndexSets, from the same Points.
    const RK_IntSetValue points = Points(h);
    for (RK_INTEGERSET* set : {&h.RK_T_SET1, &h.RK_P_SET1, &h.RK_Z_SET2, &h.RK_RHO_SET1,
                               &h.RK_RATE_SET2, &h.RK_QRXNCORR_SET1})
        a.indexSet(*set, points);
}

// Each point's reaction model starts at the point's state; a point whose arrays a later pass
// creates starts then.
template <class H, class Point> void StartPoints(tolvane::Assignments& a, H& h, Point&& point) {
    const TXValue& comps = Components(h);
    EachElement(h.RK_IRXNMODEL_SET1.Value(), [&](int i) {
        RK_UVORXNBASEMODEL* rxn = point(i);
        RK_TEMPERATURE* t = h.T.Lookup(i);
        RK_PRESSURE* p = h.P.Lookup(i);
        RK_DENS_MOL* rho = h.RHO.Lookup(i);
        // This test also covers `h.Z(c, i)` below, which is read without a look-up of its own: the
        // fractions' point set is given the same range as those of T, P and RHO.
        if (!rxn || !t || !p || !rho) return;
        StartPointState(
            a, *rxn, h.PHASE.String(), comps, *t,
            *p, [&](const char* c) -> auto& { return h.Z(c, i); }, *rho);
    });
}

// The descriptions of the members both plug-flow models declare, which differ by model.
struct PlugFlowTexts {
    const char* points;
    const char* phase;
    const char* t;
    const char* p;
    const char* z;
    const char* rho;
    const char* catalyst;
    const char* reference;
    const char* correction;
};
// The texts are matched to the fields by position and are all of one type, so two in the wrong
// order would still compile and describe the wrong members.
constexpr PlugFlowTexts kPlainTexts{"Number of points at which rates are calculated",
                                    "Phase in which reaction occurs",
                                    "Temperature at each point",
                                    "Pressure at each point",
                                    "Mole fractions in specified phase",
                                    "Molar density of specified phase at each point",
                                    "Are solid-catalyzed reactions taking place?",
                                    nullptr,
                                    nullptr};
constexpr PlugFlowTexts kCustomTexts{nullptr,
                                     nullptr,
                                     "Temperature",
                                     "Pressure",
                                     "Mole fractions",
                                     "Molar density in specified phase",
                                     nullptr,
                                     "Heat of reaction at reference conditions",
                                     "Heat of reaction correction to duty"};

template <class H> void RegisterPlugFlowMembers(H& h, tolvane::Members& m, const PlugFlowTexts& t) {
    m.add(h.IRXNCFG, "IRXNCFG");
    m.add(h.NPOINTS, "NPOINTS", t.points);
    m.add(h.PHASE, "PHASE", t.phase);
    m.add(h.RK_T_SET1, "RK_T_SET1");
    m.add(h.T, "T", t.t);
    m.add(h.RK_P_SET1, "RK_P_SET1");
    m.add(h.P, "P", t.p);
    m.add(h.RK_Z_SET2, "RK_Z_SET2");
    m.add(h.Z, "Z", t.z);
    m.add(h.MWS, "MWS");
    m.add(h.RK_RHO_SET1, "RK_RHO_SET1");
    m.add(h.RHO, "RHO", t.rho);
    m.add(h.SOLIDCATALYSTPRESENT, "SOLIDCATALYSTPRESENT", t.catalyst);
    m.add(h.BEDVOIDAGE, "BEDVOIDAGE", "Reactor bed voidage");
    m.add(h.CATDENSITY, "CATDENSITY", "Catalyst mass density");
    m.add(h.RK_RATE_SET2, "RK_RATE_SET2");
    m.add(h.RATE, "RATE", "Component generation rates per unit phase volume at each point");
    m.add(h.DHRXNREF, "DHRXNREF", t.reference);
    m.add(h.RK_QRXNCORR_SET1, "RK_QRXNCORR_SET1");
    m.add(h.QRXNCORR, "QRXNCORR", t.correction);
}

// The groups of a plug-flow model: molecular weights and their binding, the catalyst data (the
// plain model only), every point's density and state, every point's rates, the reference heats
// and every point's heat correction. The loops run over the index set that sizes the per-point
// arrays. `point(i)` is the reaction model of point i.
template <class H, class Point>
void PlugFlowRows(Model& m, H& h, RK_UVORXNBASECFGMODEL& model, Point&& point,
                  const EntryCalls& ids, bool catalyst) {
    auto* cfg = Resolve(h.IRXNCFG);
    if (!cfg) return;
    // With no points the per-point loops below add nothing, so the count is reported here rather
    // than leaving a model without a profile unexplained.
    if (h.NPOINTS.Integer() < 1)
        FailureSink::Report("NPOINTS is " + std::to_string(h.NPOINTS.Integer()) +
                            ": the profile needs at least one point");
    // Taken from the set that dimensions the reaction models rather than from NPOINTS, so
    // `point(i)` is asked only for indices that set holds.
    const TXValue& points = h.RK_IRXNMODEL_SET1.Value();
    const TXValue& comps = Components(h);
    const std::string phase = h.PHASE.String();
    // Points into the local copy `phase`, which has to outlive every use of `ph` in the rows
    // below.
    const char* ph = phase.c_str();
    // Each point's fractions are checked as a single point's: its concentrations take them as
    // given.
    EachElement(points, [&](int i) {
        const std::string name = "point " + std::to_string(i) + " Z";
        // The `auto&` return type matters: a plain lambda would return a copy of the mole fraction
        // instead of the model's own variable.
        auto fraction = [&](const char* c) -> auto& {
            return h.Z(c, i);
        };
        m.fractions(name.c_str(), comps, fraction);
    });
    MolecularWeightCall(m, h, ids.weights);
    ConfigurationWeightRows(m, h, model);
    if (catalyst) CatalystRows(m, h, model);
    m.each(points, [&](int i) {
        RK_UVORXNBASEMODEL& rxn = point(i);
        // Called for its check alone; the phase it returns is already in `ph`.
        ReactingPhase(h, rxn);
        // Every point passes the same identifiers, so they tell the kind of call and not the
        // point. The density this call gives for the point is handed to the reaction model a few
        // rows further down.
        DensityCall(
            m, h, h.T(i), h.P(i), [&](const char* c) -> auto& { return h.Z(c, i); }, h.RHO(i), ids);
        m.eq(rxn.T, h.T(i));
        m.eq(rxn.P, h.P(i));
        m.each(comps, [&](const char* c) { m.eq(rxn.Z(ph, c), h.Z(c, i)); });
        m.eq(rxn.RHO(ph), h.RHO(i));
        HoldupRows(m, rxn);
    });
    // The rates come back for the reacting phase only. With 2 points and 3 components this loop
    // writes 6 rows, while the loop above binds 6 values for each point: temperature, pressure,
    // three fractions and density.
    m.each(points, [&](int i) {
        m.each(comps, [&](const char* c) { m.eq(h.RATE(c, i), point(i).COMPRATE(ph, c)); });
    });
    ReferenceHeatRows(m, h, *cfg, model);
    m.each(points, [&](int i) { m.eq(h.QRXNCORR(i), point(i).QRXNCORRPHASE(ph)); });
}

} // namespace

void RK_UVOPLUGRXNRATE::Members(tolvane::Members& m) {
    // The shared members are registered before the sub-model arrays here and after them in the
    // custom model, so the two models list their members in different orders.
    RegisterPlugFlowMembers(*this, m, kPlainTexts);
    TOLVANE_ADD(RK_IRXNCFGMODEL_SET1);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(RK_IRXNMODEL_SET1);
    TOLVANE_ADD(IRXNMODEL);
}

void RK_UVOPLUGRXNRATE::Dims() {
    PlugFlowDims(*this);
    IRXNCFGMODEL.SetDim(RK_IRXNCFGMODEL_SET1);
    IRXNMODEL.SetDim(RK_IRXNMODEL_SET1);
}

void RK_UVOPLUGRXNRATE::IndexSets(tolvane::Assignments& a) {
    PointSets(a, *this);
    a.indexSet(RK_IRXNCFGMODEL_SET1, kOneConfiguration);
    a.indexSet(RK_IRXNMODEL_SET1, Points(*this));
}

void RK_UVOPLUGRXNRATE::Assignments(tolvane::Assignments& a) {
    // The sub-models receive the name of this model's own configuration, so that they and the rows
    // written here work from the same reactions and phases.
    const char* name = IRXNCFG.String();
    // One point is the smallest count the equations accept without a report; Points then gives the
    // set holding just 1.
    a(NPOINTS, 1);
    a(SOLIDCATALYSTPRESENT, "No");
    a.each(kOneConfiguration.Value(), [&](int k) { a(IRXNCFGMODEL(k).IRXNCFG, name); });
    a.each(RK_IRXNMODEL_SET1, [&](int i) { a(IRXNMODEL(i).IRXNCFG, name); });
    StartPoints(a, *this, [&](int i) -> RK_UVORXNBASEMODEL* { return IRXNMODEL.Lookup(i); });
}

void RK_UVOPLUGRXNRATE::Equations(Model& m) {
    // When element 1 is missing, FirstConfigModel has reported it and no rows are written.
    if (RK_UVORXNBASECFGMODEL* model = FirstConfigModel(IRXNCFGMODEL))
        PlugFlowRows(
            m, *this, *model, [&](int i) -> RK_UVORXNBASEMODEL& { return IRXNMODEL(i); },
            kPlainCalls, true);
}

void RK_UVOPLUGRXNRATECUSTOM::Members(tolvane::Members& m) {
    TOLVANE_ADD(RK_IRXNCFGMODEL_SET1);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(RK_IRXNMODEL_SET1);
    TOLVANE_ADD(IRXNMODEL);
    RegisterPlugFlowMembers(*this, m, kCustomTexts);
}

void RK_UVOPLUGRXNRATECUSTOM::Dims() {
    // The arrays belong to whatever the links lead to, so they are dimensioned through the link,
    // and skipped while it is null.
    if (auto* models = IRXNCFGMODEL.Link()) models->SetDim(RK_IRXNCFGMODEL_SET1);
    if (auto* models = IRXNMODEL.Link()) models->SetDim(RK_IRXNMODEL_SET1);
    PlugFlowDims(*this);
}

void RK_UVOPLUGRXNRATECUSTOM::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_IRXNCFGMODEL_SET1, kOneConfiguration);
    a.indexSet(RK_IRXNMODEL_SET1, Points(*this));
    PointSets(a, *this);
}

void RK_UVOPLUGRXNRATECUSTOM::Assignments(tolvane::Assignments& a) {
    const char* name = IRXNCFG.String();
    a(NPOINTS, 1);
    a(SOLIDCATALYSTPRESENT, "No");
    // Only this model gives the corrections a value of 0 here; its equations still tie each one to
    // its point's reaction model.
    a.each(RK_QRXNCORR_SET1, [&](int i) { a(QRXNCORR(i), 0.0); });
    a.each(kOneConfiguration.Value(), [&](int k) { a((*IRXNCFGMODEL)(k).IRXNCFG, name); });
    a.each(RK_IRXNMODEL_SET1, [&](int i) { a((*IRXNMODEL)(i).IRXNCFG, name); });
    StartPoints(a, *this, [&](int i) -> RK_UVORXNBASEMODEL* { return (*IRXNMODEL).Lookup(i); });
}

void RK_UVOPLUGRXNRATECUSTOM::Equations(Model& m) {
    auto& points = *IRXNMODEL;
    // The last argument leaves out the catalyst rows, so this model does not equate its catalyst
    // density and bed voidage with those of the configuration model.
    if (RK_UVORXNBASECFGMODEL* model = FirstConfigModel(*IRXNCFGMODEL))
        PlugFlowRows(
            m, *this, *model, [&](int i) -> RK_UVORXNBASEMODEL& { return points(i); }, kCustomCalls,
            false);
}

TOLVANE_DEFINE_ROOT(UVOPLUGRXNRATE);
TOLVANE_DEFINE_ROOT(UVOPLUGRXNRATECUSTOM);
