#pragma once
// What the reaction-rate entry models share: the molecular-weight and density calls, the
// bindings of one point's state to its reaction model, and the checks that keep their look-ups
// inside the configuration. The single-point and plug-flow models, plain and with replaceable
// sub-models, all write their groups from these pieces; the replaceable variants reach their
// sub-models through the base types' members only.
#include "frame/engine/model.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/sets.h"
#include "kinetics/models/lookup_checks.h"
#include "kinetics/models/reaction_model.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/machinery/procedure_call_site.h"
#include "procedures/transport/transport_procedures.h"

#include <string>

namespace tolvane::kinetics {

// The call identifiers of one entry model: molecular weights, liquid and vapour density.
struct EntryCalls {
    int weights;
    int liquid;
    int vapour;
};

// The one configuration model of an entry model is element 1.
inline const RK_IntSetValue kOneConfiguration(1, 1);

// The component molecular weights, once for the model.
template <class H> void MolecularWeightCall(Model& m, H& h, int id) {
    m.call(Procedure<RKProc_PMOLWEIGHTS>(0, h.ComponentList(),
                                         [&](auto& p) {
                                             p.Argument();
                                             p.SetDimensionSize(Components(h).SetSize());
                                             EachElement(Components(h), [&](const char* c) {
                                                 p.Element(h.MWS(c));
                                             });
                                         }),
           id, 0);
}

// The molar density of the reacting phase at one state: the liquid call for the three liquid
// phases, the vapour call for the vapour, none otherwise. `z(c)` is the state's mole fraction.
template <class H, class T, class P, class Z, class R>
void DensityCall(Model& m, H& h, T& t, P& p, Z&& z, R& rho, const EntryCalls& ids) {
    const auto call = [&]<class Proc>(Proc*, int id) {
        m.call(Procedure<Proc>(0, h.ComponentList(),
                               [&](auto& a) {
                                   a.Argument(t);
                                   a.Argument(p);
                                   a.Argument();
                                   a.SetDimensionSize(Components(h).SetSize());
                                   EachElement(Components(h),
                                               [&](const char* c) { a.Element(z(c)); });
                                   a.Argument(rho);
                               }),
               id, 0);
    };
    const TXValue liquids = TXValue::StringSet({"Liquid", "Liquid1", "Liquid2"});
    const std::string phase = h.PHASE.String();
    m.when(
        set_contains(phase.c_str(), &liquids) != 0,
        [&] { call(static_cast<RKProc_PDENS_MOL_LIQ*>(nullptr), ids.liquid); },
        [&] {
            m.when(is(h.PHASE, "Vapor"),
                   [&] { call(static_cast<RKProc_PDENS_MOL_VAP*>(nullptr), ids.vapour); });
        });
}

// The component molecular weights that the configuration model shares with this model.
template <class H> void ConfigurationWeightRows(Model& m, H& h, RK_UVORXNBASECFGMODEL& model) {
    m.each(Intersection(Components(model), Components(h)),
           [&](const char* c) { m.eq(model.MWS(c), h.MWS(c)); });
}

// The catalyst data of the configuration model, when solid catalyst is present.
template <class H> void CatalystRows(Model& m, H& h, RK_UVORXNBASECFGMODEL& model) {
    m.when(is(h.SOLIDCATALYSTPRESENT, "Yes"), [&] {
        m.eq(model.CATDENSITY, h.CATDENSITY);
        m.eq(model.BEDVOIDAGE, h.BEDVOIDAGE);
    });
}

// The reference heats of reaction of the reactions both configurations know, when the
// configuration computes heats of reaction.
template <class H, class C>
void ReferenceHeatRows(Model& m, H& h, C& cfg, RK_UVORXNBASECFGMODEL& model) {
    RK_UVORXNBASECFG* own = model.IRXNCFG.Get();
    const TXValue shared =
        own ? Intersection(cfg.RXNSET.Value(), own->RXNSET.Value()) : TXValue::StringSet({});
    m.when(is(cfg.CALCHEATOFREACTION, "Yes"),
           [&] { m.each(shared, [&](const char* r) { m.eq(h.DHRXNREF(r), model.DHRXNREF(r)); }); });
}

// Every active phase of a reaction model's configuration holds the whole volume, so that the
// component rates it scales by the phase holdup come out per unit phase volume.
inline void HoldupRows(Model& m, RK_UVORXNBASEMODEL& rxn) {
    RK_UVORXNBASECFG* cfg = Resolve(rxn.IRXNCFG);
    if (!cfg) return;
    m.each(cfg->ACTIVEPHASE, [&](const char* ph) { m.res(-1.0 + rxn.HOLDUP(ph)); });
}

// The reacting phase, which must be one of the reaction model's active phases.
template <class H> std::string ReactingPhase(H& h, RK_UVORXNBASEMODEL& rxn) {
    const std::string phase = h.PHASE.String();
    if (RK_UVORXNBASECFG* cfg = Resolve(rxn.IRXNCFG))
        RequireActivePhase(*cfg, phase.c_str(), "the reacting phase");
    return phase;
}

// A point's reaction model starts at the point's state, so that the rows handing the state down
// hold from the first step and no concentration below them strays from far-off defaults. A vapour's
// density starts at the ideal gas's (T in C, P in bar, kmol/m3), here and in the point's own
// density, which the density call then gives. A reacting phase that is not active has no
// elements to start: its rows report it.
template <class T, class P, class Z, class R>
void StartPointState(Assignments& a, RK_UVORXNBASEMODEL& rxn, const char* phase,
                     const TXValue& comps, T& t, P& p, Z&& z, R& rho) {
    a(rxn.T, t.Real());
    a(rxn.P, p.Real());
    a.each(comps, [&](const char* c) {
        if (auto* start = rxn.Z.Lookup(phase, c)) a(*start, z(c).Real());
    });
    if (ZebCompareCI(phase, "Vapor") != 0) return;
    constexpr double kGasConstant = 8314.46; // J/(kmol K)
    const double density = p.Real() * 1e5 / (kGasConstant * (t.Real() + 273.15));
    if (!(density > 0.0)) return;
    a(rho, density);
    if (auto* start = rxn.RHO.Lookup(phase)) a(*start, density);
}

// The configuration model of an entry model, element 1 of its array.
template <class A> RK_UVORXNBASECFGMODEL* FirstConfigModel(A& models) {
    return ConfigModelAt(models, 1);
}

} // namespace tolvane::kinetics
