#pragma once
// The adsorption expression of an LHHW reaction and of a generalised-LHHW subclass, written once
// over the holder (its adsorption members) and the parameters of its terms: ln Kads of each term
// from its temperature correlation, each term's concentrations raised to their exponents, and the
// terms combined, raised to the adsorption power and scaled to be of order one.
#include "frame/engine/model.h"
#include "frame/vocabulary/options.h"
#include "kinetics/submodels/config_models.h"
#include "procedures/machinery/procedure_call_site.h"
#include "procedures/utility/utility_procedures.h"

#include <cmath>

namespace tolvane::kinetics {

// The floor of a concentration raised to an adsorption exponent.
inline constexpr double kSmallestAdsorbedConcentration = 1e-35;

// ln Kads of term i at the temperature x in K.
template <class S> double LnAdsorptionConstant(S& s, int i, double x) {
    return s.KADSCOEF(i, 1).Real() + s.KADSCOEF(i, 2).Real() / x +
           s.KADSCOEF(i, 3).Real() * std::log(x) + s.KADSCOEF(i, 4).Real() * x;
}

// The sum over the terms of their scale times `bar` raised to the term's exponents: the
// expression's value at 1 bar, before its power.
template <class H, class S> double AdsorptionScaleSum(H& h, S& s, double bar) {
    double sum = 0.0;
    EachElement(h.ADSTERMSET.Value(), [&](int i) {
        double product = 1.0;
        EachElement(s.ADSPARAM(i).ACTIVECOMPS.Value(), [&](const char* c) {
            product *= std::pow(bar, s.ADSPARAM(i).EXPONENT(c).Real());
        });
        sum += h.KADTERMSCALE(i).Real() * product;
    });
    return sum;
}

// ln Kads and Kads of each term.
template <class H, class S> void AdsorptionConstantRows(Model& m, H& h, S& s) {
    auto& t = *h.T;
    auto& toKelvin = *h.C_TO_K;
    const auto kelvin = [&] { return t + toKelvin; };
    m.each(h.ADSTERMSET, [&](int i) {
        m.eq("LnKadsTerm", h.LNKADS(i),
             (s.KADSCOEF(i, 1) + s.KADSCOEF(i, 2) / kelvin()) +
                 (s.KADSCOEF(i, 3) * log(kelvin()) + s.KADSCOEF(i, 4) * kelvin()));
        m.eq("KadsTerm", h.KADS(i), exp(h.LNKADS(i)));
    });
}

// Each term's concentrations raised to their exponents, explicitly or by the power procedure.
template <class H, class S>
void AdsorptionPowerRows(Model& m, H& h, S& s, RK_UVORXNCFGMODEL& cfgModel, int call) {
    m.each(h.ADSTERMSET, [&](int i) {
        RK_ADSPARAM& term = s.ADSPARAM(i);
        m.each(term.ACTIVECOMPS, [&](const char* c) {
            m.when(
                is(cfgModel.POWMETHOD, "Standard"),
                [&] {
                    m.eq(1, h.ADSCOMPDRVFORCETERM(i, c) /
                                pow(fmax2(h.CONCUSER(c), kSmallestAdsorbedConcentration),
                                    term.EXPONENT(c)));
                },
                [&] {
                    m.call(Procedure<RKProc_PPOW>(0,
                                                  [&](auto& args) {
                                                      args.Argument(h.CONCUSER(c));
                                                      args.Argument(term.EXPONENT(c));
                                                      args.Argument(cfgModel.EPSPOW);
                                                      args.Argument(h.ADSCOMPDRVFORCETERM(i, c));
                                                  }),
                           call, 0);
                });
        });
    });
}

// The expression, 1 without terms.
template <class H, class S> void AdsorptionExpressionRow(Model& m, H& h, S& s) {
    m.when(
        s.NADSTERM.Integer() == 0, [&] { m.res(-1.0 + h.ADSEXPRESS); },
        [&] {
            const Expr terms = sum(h.ADSTERMSET, [&](int i) {
                return h.KADS(i) * product(
                                       s.ADSPARAM(i).ACTIVECOMPS, [&](const char* c) -> auto& {
                                           return h.ADSCOMPDRVFORCETERM(i, c);
                                       });
            });
            m.eq("AdsExpressTerm", h.ADSEXPRESS, k(1.0) / h.ADSSCALE * pow(terms, s.ADS_POWER));
        });
}

} // namespace tolvane::kinetics
