#include "kinetics/submodels/heat_of_reaction.h"

#include "frame/vocabulary/options.h"
#include "kinetics/submodels/reaction_listing.h"
#include "procedures/caloric/caloric_procedures.h"
#include "properties/common/external_members.h"
#include "properties/common/property_method.h"

using namespace tolvane;

namespace {
// The call identifiers of the enthalpy calls.
enum : int { kVapourReactants = 117205001, kVapourProducts, kLiquidReactants, kLiquidProducts };

// The molar enthalpy of one stoichiometric mixture of reaction r at its reference conditions.
template <class Proc>
void MixtureEnthalpy(Model& m, RK_CALCDHRXN& h, RK_UVORXNPARAMUNION& p,
                     RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>& mixture, RK_ENTH_MOL& out,
                     int id) {
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& args) {
                               args.Argument(p.TREF_DH);
                               args.Argument(p.PREF_DH);
                               ArrayArgument(args, mixture, Components(h));
                               args.Argument(out);
                           }),
           id, 0);
}
} // namespace

void RK_CALCDHRXN::Members(tolvane::Members& m) {
    TOLVANE_ADD(DHRXNCORR);
    TOLVANE_ADD(DHRXNCORRPHASE);
    TOLVANE_ADD(DHRXNREF);
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(IRXN);
    TOLVANE_ADD(DHPROP);
    TOLVANE_ADD(HREAC, "Enthalpy of mixture containing reactants at stoichiometric composition");
    TOLVANE_ADD(HPROD, "Enthalpy of mixture containing products at stoichiometric composition");
}

void RK_CALCDHRXN::Dims() {
    RK_UVORXNCFG* config = IRXNCFG.Get();
    if (!config) return;
    RK_UVORXNCFG& cfg = *config;
    DHPROP.SetDim(cfg.RXNSET);
    HREAC.SetDim(cfg.RXNSET);
    HPROD.SetDim(cfg.RXNSET);
}

// The enthalpies of a reaction that cannot run in this model are no unknowns: no call gives them.
void RK_CALCDHRXN::Assignments(tolvane::Assignments& a) {
    RK_UVORXNCFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNCFG& cfg = *config;
    const auto listed = [&](const char* r) {
        return kinetics::ComponentsListed(cfg.RXNPARAM(r), *this);
    };
    for (auto* enthalpy : {&HREAC, &HPROD}) {
        a.each(cfg.RXNSET,
               [&](const char* r) { a((*enthalpy)(r).SPEC(), listed(r) ? RK_FREE : RK_FIXED); });
        a.each(cfg.RXNSET, [&](const char* r) {
            if (!listed(r)) a((*enthalpy)(r), 0.0);
        });
    }
}

// One group: every row and call of every reaction.
void RK_CALCDHRXN::Equations(Model& m) {
    if (!ExternalsBound(DHRXNCORR, DHRXNCORRPHASE, DHRXNREF)) return;
    RK_UVORXNCFG* config = kinetics::Resolve(IRXNCFG);
    if (!config) return;
    RK_UVORXNCFG& cfg = *config;
    auto& reference = *DHRXNREF;
    auto& correction = *DHRXNCORR;
    auto& phaseCorrection = *DHRXNCORRPHASE;
    m.each(cfg.RXNSET, [&](const char* r) {
        RK_UVORXNPARAMUNION& p = cfg.RXNPARAM(r);
        // A reaction switched off for want of a component has no mixtures to take enthalpies
        // of here: its enthalpies stay fixed at zero (see the assignments), as its rate does.
        const TXValue running =
            kinetics::ComponentsListed(p, *this) ? TXValue::StringSet({r}) : TXValue::StringSet({});
        m.each(running, [&](const char*) {
            m.when(
                is(p.PHASE_DH, "Vapor"),
                [&] {
                    MixtureEnthalpy<RKProc_PENTH_MOL_VAP>(m, *this, p, p.ZREAC, HREAC(r),
                                                          kVapourReactants);
                    MixtureEnthalpy<RKProc_PENTH_MOL_VAP>(m, *this, p, p.ZPROD, HPROD(r),
                                                          kVapourProducts);
                },
                [&] {
                    MixtureEnthalpy<RKProc_PENTH_MOL_LIQ>(m, *this, p, p.ZREAC, HREAC(r),
                                                          kLiquidReactants);
                    MixtureEnthalpy<RKProc_PENTH_MOL_LIQ>(m, *this, p, p.ZPROD, HPROD(r),
                                                          kLiquidProducts);
                });
        });
        m.eq(DHPROP(r), HREAC(r) * p.SUMREAC + HPROD(r) * p.SUMPROD);
        m.when(
            is(p.DHOPT, "User-Specified"),
            [&] {
                m.eq(reference(r), p.DHRXNREF);
                m.res(correction(r) + (reference(r) - DHPROP(r)));
            },
            [&] {
                m.eq(reference(r), DHPROP(r));
                m.eq0(correction(r));
            });
        // The correction is carried in the reaction's own phase only.
        m.each(cfg.ACTIVEPHASE, [&](const char* phase) {
            m.when(
                is(p.PHASE, phase),
                [&] { m.eq(phaseCorrection(p.PHASE.String(), r), correction(r)); },
                [&] { m.eq0(phaseCorrection(phase, r)); });
        });
    });
}

TOLVANE_DEFINE_ROOT(CALCDHRXN);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_CALCDHRXN);
