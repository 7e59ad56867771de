/*
 * Builds each component's liquid enthalpy and entropy from its ideal gas values, taking off
 * vaporisation and adding the excess part given by the temperature derivatives of ln gamma. One
 * call to ln_gamma_temperature serves the whole loop, and the excess enthalpy found there is used
 * again for the excess entropy. Enthalpies are in GJ, so they are turned into kJ before they enter
 * an entropy.
 */
#include "props/liquid_partials.h"

#include "props/mixing.h"
#include "props/nrtl.h"
#include "props/pure_component.h"
#include "props/units.h"

#include <cmath>
#include <numeric>

namespace props {

// h_i = h_ig,i - dHvap_i + h_E,i with h_E,i = -R T^2 d ln gamma_i / dT.
LiquidPartials liquid_partials(const ComponentSet& set, double tk, std::span<const double> x,
                               bool second) {
    const std::size_t n = set.size();
    const LnGammaTemperature lg = ln_gamma_temperature(set, tk, x, second);
    const double s = std::accumulate(x.begin(), x.end(), 0.0);
    LiquidPartials out{std::vector<double>(n), std::vector<double>(n),
                       std::vector<double>(second ? n : 0), std::vector<double>(n)};
    const double r = kGasConstantGJ;
    for (std::size_t i = 0; i < n; ++i) {
        const Taylor hig = ideal_gas_enthalpy(set[i], tk);
        const Taylor sig = ideal_gas_entropy(set[i], tk);
        const Taylor dhv = heat_of_vaporisation(set[i], tk);
        const Taylor lp = ln_vapour_pressure(set[i], tk);
        const double he = -r * tk * tk * lg.dt[i];
        const double dhe = -r * (2.0 * tk * lg.dt[i] + tk * tk * lg.dt2[i]);
        out.h[i] = hig.value - dhv.value + he;
        out.dh_dt[i] = hig.d1 - dhv.d1 + dhe;
        if (second) {
            // The product rule on T^2 f', with f = ln gamma_i, taken twice: 2 f' + 4 T f'' + T^2
            // f'''. dt3 is empty unless second is set.
            const double d2he = -r * (2.0 * lg.dt[i] + 4.0 * tk * lg.dt2[i] + tk * tk * lg.dt3[i]);
            out.d2h_dt2[i] = hig.d2 - dhv.d2 + d2he;
        }
        const double pure_s = set[i].condensed
                                  ? sig.value
                                  : sig.value - dhv.value / kGJperKJ / tk -
                                        kGasConstantKJ * (lp.value - std::log(kReferencePressure));
        // From g_E = R T ln gamma_i and s_E = (h_E - g_E) / T.
        const double excess_s = (he / kGJperKJ - kGasConstantKJ * tk * lg.value[i]) / tk;
        out.s[i] = pure_s + excess_s - kGasConstantKJ * ln_fraction(x[i], s);
    }
    return out;
}

} // namespace props
