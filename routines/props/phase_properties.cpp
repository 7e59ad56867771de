/*
 * Turns the pure-component correlations and the NRTL model into phase properties, each returned
 * with its derivatives by temperature, pressure and composition. Enthalpies, entropies and
 * molecular_weight are plain sums over the composition as given and scale with its total, while
 * the densities and normalised_molecular_weight divide by that total. The equilibrium functions
 * stack up: ln gamma, then the liquid's fugacity coefficients, then ln K. The property functions
 * do not check their input; state_error is the check to run before them.
 */
#include "props/phase_properties.h"

#include "props/liquid_partials.h"
#include "props/mixing.h"
#include "props/nrtl.h"
#include "props/pure_component.h"
#include "props/units.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace props {
namespace {

double total(std::span<const double> x) {
    return std::accumulate(x.begin(), x.end(), 0.0);
}

} // namespace

// Returns the first fault found, or an empty string for a usable state. The size is compared
// before the fractions are read, and the sum is taken last, when each fraction is known to be
// finite and not negative. Single zero fractions pass, but a total of zero does not, since the
// intensive properties divide by it.
std::string state_error(const ComponentSet& set, double t, double p, std::span<const double> x) {
    if (!std::isfinite(t) || to_kelvin(t) <= 0.0)
        return "temperature " + std::to_string(t) + " C is not above absolute zero";
    if (!std::isfinite(p) || p <= 0.0)
        return "pressure " + std::to_string(p) + " bar is not positive";
    if (x.size() != set.size())
        return "composition has " + std::to_string(x.size()) + " elements for " +
               std::to_string(set.size()) + " components";
    for (double xi : x)
        if (!std::isfinite(xi) || xi < 0.0) return "composition has a negative or invalid fraction";
    if (!(total(x) > 0.0)) return "composition sums to zero";
    return {};
}

// The enthalpy is linear in y, so the derivative by y_i is the component's own enthalpy. The ideal
// gas has no pressure dependence, hence the unnamed argument and the zero dp.
ScalarProperty vapour_enthalpy(const ComponentSet& set, double t, double,
                               std::span<const double> y) {
    const double tk = to_kelvin(t);
    ScalarProperty h{0.0, 0.0, 0.0, std::vector<double>(set.size())};
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Taylor hig = ideal_gas_enthalpy(set[i], tk);
        h.value += y[i] * hig.value;
        h.dt += y[i] * hig.d1;
        h.dx[i] = hig.value;
    }
    return h;
}

// The partial molar enthalpies serve as the composition derivatives although they depend on x
// themselves: by the Gibbs-Duhem relation the sum of x_j dh_j / dx_i vanishes.
ScalarProperty liquid_enthalpy(const ComponentSet& set, double t, double,
                               std::span<const double> x) {
    const LiquidPartials part = liquid_partials(set, to_kelvin(t), x);
    ScalarProperty h{0.0, 0.0, 0.0, part.h};
    for (std::size_t i = 0; i < set.size(); ++i) {
        h.value += x[i] * part.h[i];
        h.dt += x[i] * part.dh_dt[i];
    }
    return h;
}

ScalarProperty vapour_entropy(const ComponentSet& set, double t, double p,
                              std::span<const double> y) {
    const double tk = to_kelvin(t);
    const double s = total(y);
    const double pressure_term = kGasConstantKJ * std::log(p / kReferencePressure);
    ScalarProperty e{0.0, 0.0, -kGasConstantKJ * s / p, std::vector<double>(set.size())};
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Taylor sig = ideal_gas_entropy(set[i], tk);
        // Differentiating the mixing term y_j ln(y_j / s) also gives +1 from y_i itself and -1
        // from the total s. They cancel, so the partial entropy is the whole derivative.
        e.dx[i] = sig.value - pressure_term - kGasConstantKJ * ln_fraction(y[i], s);
        e.value += y[i] * e.dx[i];
        e.dt += y[i] * sig.d1;
    }
    return e;
}

ScalarProperty liquid_entropy(const ComponentSet& set, double t, double,
                              std::span<const double> x) {
    const double tk = to_kelvin(t);
    const LiquidPartials part = liquid_partials(set, tk, x);
    ScalarProperty e{0.0, 0.0, 0.0, part.s};
    for (std::size_t i = 0; i < set.size(); ++i) {
        e.value += x[i] * part.s[i];
        // The slope is Cp / T, so it is built from the enthalpy's temperature derivative, changed
        // from GJ to kJ.
        e.dt += x[i] * part.dh_dt[i] / kGJperKJ / tk;
    }
    return e;
}

ScalarProperty vapour_molar_density(const ComponentSet& set, double t, double p,
                                    std::span<const double>) {
    // Intensive: the same at any scale of the composition, so that an absent phase carried at
    // its unnormalised incipient composition has the density of that composition normalised.
    const double tk = to_kelvin(t);
    const double rho = p * kPascalPerBar / (kGasConstantJ * tk);
    // rho = p / (R T) gives both slopes directly: -rho / T and rho / p.
    return {rho, -rho / tk, rho / p, std::vector<double>(set.size(), 0.0)};
}

ScalarProperty liquid_molar_density(const ComponentSet& set, double t, double,
                                    std::span<const double> x) {
    const double tk = to_kelvin(t);
    std::vector<double> v(set.size());
    double volume = 0.0, dvolume = 0.0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Taylor vi = liquid_volume(set[i], tk);
        v[i] = vi.value;
        volume += x[i] * vi.value;
        dvolume += x[i] * vi.d1;
    }
    // Intensive, as the vapour's: the sum of the composition over its volume.
    const double rho = total(x) / volume;
    ScalarProperty d{rho, -rho * dvolume / volume, 0.0, std::move(v)};
    // dx holds the component volumes until this loop replaces them with the derivatives of s / V,
    // (1 - rho v_i) / V. With volumes 0.1 and 0.3 at x = 0.5 each, V is 0.2 and rho is 5, so they
    // are 2.5 and -2.5. Their sum weighted by x is zero, as it must be for a value that ignores
    // the scale of x.
    for (double& dv : d.dx) dv = (1.0 - rho * dv) / volume;
    return d;
}

ScalarProperty molecular_weight(const ComponentSet& set, std::span<const double> x) {
    ScalarProperty mw{0.0, 0.0, 0.0, std::vector<double>(set.size())};
    for (std::size_t i = 0; i < set.size(); ++i) {
        mw.value += x[i] * set[i].mw;
        mw.dx[i] = set[i].mw;
    }
    return mw;
}

ScalarProperty normalised_molecular_weight(const ComponentSet& set, std::span<const double> x) {
    const double s = total(x);
    ScalarProperty mw = molecular_weight(set, x);
    mw.value /= s;
    // The quotient rule on sum(x M) / s, which needs mw.value already divided by s. Weights 20 and
    // 40 with x = 1 and 1 give the value 30 and the derivatives -5 and 5.
    for (std::size_t i = 0; i < set.size(); ++i) mw.dx[i] = (set[i].mw - mw.value) / s;
    return mw;
}

// Applies the product rule to the molar density passed in, which must have been computed for this
// same x.
ScalarProperty mass_density(const ComponentSet& set, const ScalarProperty& molar_density,
                            std::span<const double> x) {
    // The molecular weight of the composition normalised, as the molar density is.
    const ScalarProperty mw = normalised_molecular_weight(set, x);
    ScalarProperty d{molar_density.value * mw.value, molar_density.dt * mw.value,
                     molar_density.dp * mw.value, std::vector<double>(set.size())};
    for (std::size_t i = 0; i < set.size(); ++i)
        d.dx[i] = molar_density.dx[i] * mw.value + molar_density.value * mw.dx[i];
    return d;
}

VectorProperty ln_activity_coefficients(const ComponentSet& set, double t,
                                        std::span<const double> x) {
    const double tk = to_kelvin(t);
    LnGammaTemperature lg = ln_gamma_temperature(set, tk, x);
    return {std::move(lg.value), std::move(lg.dt), std::vector<double>(set.size()),
            ln_gamma_composition(set, tk, x)};
}

// An ideal gas has ln phi = 0. The zeros come at full size, n x n for dx, so that ln_k_values can
// subtract them like those of a real model.
VectorProperty vapour_ln_fugacity_coefficients(const ComponentSet& set, double, double,
                                               std::span<const double>) {
    const std::size_t n = set.size();
    return {std::vector<double>(n), std::vector<double>(n), std::vector<double>(n),
            std::vector<double>(n * n)};
}

// ln phi_i = ln gamma_i + ln Psat_i - ln p. Neither added term depends on x, so dx stays as
// ln_activity_coefficients left it.
VectorProperty liquid_ln_fugacity_coefficients(const ComponentSet& set, double t, double p,
                                               std::span<const double> x) {
    VectorProperty phi = ln_activity_coefficients(set, t, x);
    const VectorProperty lp = ln_vapour_pressures(set, t);
    for (std::size_t i = 0; i < set.size(); ++i) {
        phi.value[i] += lp.value[i] - std::log(p);
        phi.dt[i] += lp.dt[i];
        phi.dp[i] = -1.0 / p;
    }
    return phi;
}

VectorProperty ln_k_values(const ComponentSet& set, double t, double p, std::span<const double> x) {
    VectorProperty k = liquid_ln_fugacity_coefficients(set, t, p, x);
    // The liquid's x stands in for the vapour composition, which works because the vapour function
    // ignores it. For the same reason k.dx needs no vapour part.
    const VectorProperty v = vapour_ln_fugacity_coefficients(set, t, p, x);
    for (std::size_t i = 0; i < k.value.size(); ++i) {
        k.value[i] -= v.value[i];
        k.dt[i] -= v.dt[i];
        k.dp[i] -= v.dp[i];
    }
    return k;
}

// dp is zero and dx is left empty, because a pure component's vapour pressure depends on
// temperature alone. exponential accepts that empty dx.
VectorProperty ln_vapour_pressures(const ComponentSet& set, double t) {
    const double tk = to_kelvin(t);
    VectorProperty lp{std::vector<double>(set.size()),
                      std::vector<double>(set.size()),
                      std::vector<double>(set.size()),
                      {}};
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Taylor l = ln_vapour_pressure(set[i], tk);
        lp.value[i] = l.value;
        lp.dt[i] = l.d1;
    }
    return lp;
}

VectorProperty ideal_gas_gibbs_energies(const ComponentSet& set, double t) {
    const double tk = to_kelvin(t);
    VectorProperty g{std::vector<double>(set.size()),
                     std::vector<double>(set.size()),
                     std::vector<double>(set.size()),
                     {}};
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Taylor s = ideal_gas_entropy(set[i], tk);
        g.value[i] = ideal_gas_enthalpy(set[i], tk).value - tk * s.value * kGJperKJ;
        // From dg/dT = -s at constant pressure, so no slope of the enthalpy or entropy is needed.
        g.dt[i] = -s.value * kGJperKJ;
    }
    return g;
}

VectorProperty exponential(const VectorProperty& ln) {
    VectorProperty e = ln;
    const std::size_t n = ln.value.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double v = std::exp(ln.value[i]);
        e.value[i] = v;
        e.dt[i] *= v;
        e.dp[i] *= v;
        // The chain rule, row by row. The row length is n for a full matrix and 0 for an empty dx,
        // which skips the loop. With no components the outer loop never runs, so the division by n
        // is not reached.
        for (std::size_t j = 0; j < e.dx.size() / n; ++j) e.dx[i * n + j] *= v;
    }
    return e;
}

// The values alone, without derivatives, for the flash iterations. out first receives ln gamma and
// is then added to in place, so it must not overlap x. The vapour's zero ln phi is left out here,
// so a change to the vapour model has to be made in this overload as well as in the other.
void ln_k_values(const ComponentSet& set, double t, double p, std::span<const double> x,
                 std::span<double> out) {
    const double tk = to_kelvin(t);
    ln_gamma(set, tk, x, out);
    for (std::size_t i = 0; i < set.size(); ++i)
        out[i] += ln_vapour_pressure(set[i], tk).value - std::log(p);
}

} // namespace props
