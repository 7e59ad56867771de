/*
 * Forms the molar Gibbs energy of each phase, with its derivatives, from that phase's enthalpy and
 * entropy at the same state.
 */
#include "props/gibbs_energy.h"

#include "props/units.h"

namespace props {
namespace {

// t is in C but the product needs kelvin. By the product rule the T derivative gains a -S term;
// kGJperKJ brings the entropy terms to the enthalpy's GJ.
ScalarProperty gibbs(const ScalarProperty& h, const ScalarProperty& s, double t) {
    const double tk = to_kelvin(t);
    ScalarProperty g{h.value - tk * s.value * kGJperKJ, h.dt - (s.value + tk * s.dt) * kGJperKJ,
                     h.dp - tk * s.dp * kGJperKJ, std::vector<double>(h.dx.size())};
    for (std::size_t i = 0; i < g.dx.size(); ++i) g.dx[i] = h.dx[i] - tk * s.dx[i] * kGJperKJ;
    return g;
}

} // namespace

ScalarProperty vapour_gibbs_energy(const ComponentSet& set, double t, double p,
                                   std::span<const double> y) {
    return gibbs(vapour_enthalpy(set, t, p, y), vapour_entropy(set, t, p, y), t);
}

ScalarProperty liquid_gibbs_energy(const ComponentSet& set, double t, double p,
                                   std::span<const double> x) {
    return gibbs(liquid_enthalpy(set, t, p, x), liquid_entropy(set, t, p, x), t);
}

} // namespace props
