/*
 * Estimates viscosity, thermal conductivity, surface tension and diffusivity of vapour and liquid
 * mixtures from component constants and a small table of measured liquid viscosities. Most of the
 * public functions wrap their correlation in a lambda generic in its number type and hand it to a
 * helper that returns the value with its derivatives; the two binary diffusivity functions return
 * plain matrices instead. Inside, the temperature is shifted to kelvin and the composition
 * normalised before pure-component values are computed and then mixed. Liquid viscosity also feeds
 * the liquid diffusivities, so its temperature limit and its table of known components apply to
 * them too.
 */
#include "props/transport.h"

#include "props/differentiate.h"
#include "props/pure_component.h"
#include "props/units.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

namespace props {
namespace {

using std::exp;
using std::log;
using std::pow;
using std::sqrt;

// Liquid viscosity (mPa s) at a reference temperature (K): 25 C, or the normal boiling point of
// the light gases and the triple point of carbon dioxide. Rounded from D.R. Lide (ed.), CRC
// Handbook of Chemistry and Physics, tables of the viscosity of liquids and of cryogenic fluids.
struct ReferenceViscosity {
    std::string_view name;
    double mu, t;
};

constexpr ReferenceViscosity kLiquidViscosity[] = {
    {"WATER", 0.890, 298.15},     {"NITROGEN", 0.158, 77.35},        {"OXYGEN", 0.195, 90.17},
    {"HYDROGEN", 0.0132, 20.39},  {"CARBON-DIOXIDE", 0.256, 216.58}, {"METHANE", 0.118, 111.66},
    {"ETHANE", 0.167, 184.55},    {"PROPANE", 0.098, 298.15},        {"N-BUTANE", 0.162, 298.15},
    {"N-PENTANE", 0.224, 298.15}, {"N-HEXANE", 0.300, 298.15},       {"N-HEPTANE", 0.387, 298.15},
    {"BENZENE", 0.604, 298.15},   {"TOLUENE", 0.560, 298.15},        {"METHANOL", 0.544, 298.15},
    {"ETHANOL", 1.074, 298.15},
};

// Wilke-Chang association factors of the solvent; 1 for the others.
double association_factor(const ComponentData& c) {
    if (c.name == "WATER") return 2.6;
    if (c.name == "METHANOL") return 1.9;
    if (c.name == "ETHANOL") return 1.5;
    return 1.0;
}

// The name must match the table exactly. Any component used in a liquid viscosity, or as the
// solvent in a liquid diffusivity, needs a row there or the call throws; the vapour properties do
// not look here.
const ReferenceViscosity& reference_viscosity(const ComponentData& c) {
    for (const ReferenceViscosity& r : kLiquidViscosity)
        if (r.name == c.name) return r;
    throw std::logic_error("no liquid viscosity for " + std::string(c.name));
}

// Above 0.99 of the critical temperature the reduced temperature becomes the constant 0.99, so 1 -
// tr never drops below 0.01 and its fractional powers stay real. With tc = 500 K, 498 K gives
// 0.996 and is held. Results built on it stop varying with temperature there.
template <class S> S held_reduced_temperature(const S& tk, const ComponentData& c) {
    const S tr = tk / c.tc;
    return value_of(tr) > 0.99 ? S(0.99) : tr;
}

// Called inside the differentiated lambdas, so derivatives by a single fraction include its effect
// on the sum. Amounts {2, 2} give {0.5, 0.5}; the sum must not be zero.
template <class S> std::vector<S> normalised(const std::vector<S>& x) {
    S sum = 0.0;
    for (const S& xi : x) sum += xi;
    std::vector<S> out;
    for (const S& xi : x) out.push_back(xi / sum);
    return out;
}

// Critical volume in cm3/mol.
double vc_cm3(const ComponentData& c) {
    // m3/kmol equals L/mol, hence the factor 1000.
    return 1000.0 * c.vc;
}

// Neufeld et al.'s viscosity collision integral Omega(2,2)* at reduced temperature ts.
template <class S> S omega_viscosity(const S& ts) {
    return 1.16145 * pow(ts, -0.14874) + 0.52487 * exp(-0.77320 * ts) +
           2.16178 * exp(-2.43787 * ts);
}

// Neufeld et al.'s diffusion collision integral Omega(1,1)*.
template <class S> S omega_diffusion(const S& ts) {
    return 1.06036 * pow(ts, -0.15610) + 0.19300 * exp(-0.47635 * ts) +
           1.03587 * exp(-1.52996 * ts) + 1.76474 * exp(-3.89411 * ts);
}

// Pure-gas viscosity, mPa s.
template <class S> S gas_viscosity(const ComponentData& c, const S& tk) {
    const double fc = 1.0 - 0.2756 * c.omega;
    // Chung's dilute-gas form, with fc correcting for the acentric factor and 1.2593 T/Tc as the
    // reduced temperature of the collision integral.
    const S micro_poise = 40.785 * fc * sqrt(c.mw * tk) /
                          (std::pow(vc_cm3(c), 2.0 / 3.0) * omega_viscosity(1.2593 * tk / c.tc));
    // One micropoise is 1e-4 mPa s.
    return 1.0e-4 * micro_poise;
}

// Pure-liquid viscosity, mPa s.
template <class S> S liquid_component_viscosity(const ComponentData& c, const S& tk) {
    const ReferenceViscosity& r = reference_viscosity(c);
    // Lewis-Squires: mu^-0.2661 rises linearly with temperature from the reference point, where
    // the table value is returned. Water at 323.15 K: 0.890^-0.2661 = 1.031, plus 25/233 = 1.139,
    // which gives about 0.61 mPa s.
    const S base = std::pow(r.mu, -0.2661) + (tk - r.t) / 233.0;
    // A base of zero or less has no real fractional power. The negated test also catches NaN.
    if (!(value_of(base) > 0.0))
        throw std::domain_error("temperature below the liquid viscosity range of " +
                                std::string(c.name));
    return pow(base, -1.0 / 0.2661);
}

// Wilke's phi(i, j) from the pure-gas viscosities; the same coefficients serve Mason-Saxena.
template <class S>
S wilke_phi(const ComponentSet& set, const std::vector<S>& mu, std::size_t i, std::size_t j) {
    const S a = 1.0 + sqrt(mu[i] / mu[j]) * std::pow(set[j].mw / set[i].mw, 0.25);
    // For i equal to j, a is 2 and the result 4 / sqrt(16) = 1, so a pure gas keeps its own
    // property value in the mixing rule.
    return a * a / std::sqrt(8.0 * (1.0 + set[i].mw / set[j].mw));
}

// Sums y_i value_i / sum_j(y_j phi_ij). The viscosities only set the weights; value is the
// property being mixed, in the same component order, and y must already be normalised.
template <class S>
S wassiljewa_mix(const ComponentSet& set, const std::vector<S>& mu, const std::vector<S>& value,
                 const std::vector<S>& y) {
    S out = 0.0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        S den = 0.0;
        for (std::size_t j = 0; j < set.size(); ++j) den += y[j] * wilke_phi(set, mu, i, j);
        out += y[i] * value[i] / den;
    }
    return out;
}

template <class S> std::vector<S> gas_viscosities(const ComponentSet& set, const S& tk) {
    std::vector<S> mu;
    for (std::size_t i = 0; i < set.size(); ++i) mu.push_back(gas_viscosity(set[i], tk));
    return mu;
}

// Chapman-Enskog binary gas diffusivity, m2/s.
template <class S>
S gas_diffusivity(const ComponentData& a, const ComponentData& b, const S& tk, const S& p) {
    // The collision diameter (angstrom) is the arithmetic mean of 0.809 Vc^(1/3), the energy the
    // geometric mean of Tc / 1.2593 in kelvin, so swapping a and b changes nothing.
    const double sigma = 0.5 * 0.809 * (std::cbrt(vc_cm3(a)) + std::cbrt(vc_cm3(b)));
    const double eps = std::sqrt(a.tc * b.tc) / 1.2593;
    const double m = 2.0 / (1.0 / a.mw + 1.0 / b.mw);
    // Takes the pressure in bar and gives cm2/s, hence the 1e-4 below.
    const S cm2 =
        0.00266 * tk * sqrt(tk) / (p * std::sqrt(m) * sigma * sigma * omega_diffusion(tk / eps));
    return 1.0e-4 * cm2;
}

// Wilke-Chang diffusivity of a at infinite dilution in b, m2/s.
template <class S>
S liquid_diffusivity(const ComponentData& a, const ComponentData& b, const S& tk) {
    // The solute's molar volume in cm3/mol at its normal boiling point, a constant that does not
    // follow tk.
    const double va = 1000.0 * liquid_volume(a, a.tb).value;
    // Not symmetric: viscosity, molar mass and association factor are the solvent's, so only b
    // needs a viscosity table row.
    const S cm2 = 7.4e-8 * std::sqrt(association_factor(b) * b.mw) * tk /
                  (liquid_component_viscosity(b, tk) * std::pow(va, 0.6));
    return 1.0e-4 * cm2;
}

// Mole-fraction mean of the logarithms: equal parts of 0.2 and 0.8 mPa s give 0.4. Expects x
// already normalised.
template <class S>
S liquid_viscosity_of(const ComponentSet& set, const S& tk, const std::vector<S>& x) {
    S ln_mu = 0.0;
    for (std::size_t i = 0; i < set.size(); ++i)
        ln_mu += x[i] * log(liquid_component_viscosity(set[i], tk));
    return exp(ln_mu);
}

} // namespace

ScalarProperty vapour_viscosity(const ComponentSet& set, double t, double p,
                                std::span<const double> y) {
    const auto f = [&set]<class S>(S tc, S, const std::vector<S>& yv) {
        const S tk = tc + kKelvinOffset;
        const std::vector<S> mu = gas_viscosities(set, tk);
        // The viscosities serve both as weights and as the values mixed. Pressure plays no part in
        // this low-pressure estimate.
        return wassiljewa_mix(set, mu, mu, normalised(yv));
    };
    return scalar_with_derivatives(f, t, p, y);
}

ScalarProperty liquid_viscosity(const ComponentSet& set, double t, double p,
                                std::span<const double> x) {
    const auto f = [&set]<class S>(S tc, S, const std::vector<S>& xv) {
        return liquid_viscosity_of(set, tc + kKelvinOffset, normalised(xv));
    };
    return scalar_with_derivatives(f, t, p, x);
}

ScalarProperty vapour_thermal_conductivity(const ComponentSet& set, double t, double p,
                                           std::span<const double> y) {
    const auto f = [&set]<class S>(S tc, S, const std::vector<S>& yv) {
        const S tk = tc + kKelvinOffset;
        const std::vector<S> mu = gas_viscosities(set, tk);
        std::vector<S> lambda;
        for (std::size_t i = 0; i < set.size(); ++i) {
            const Taylor h = ideal_gas_enthalpy(set[i], value_of(tk));
            // The enthalpy slope d1 is cp, and d2 carries its change with temperature into the
            // derivatives; subtracting the gas constant leaves cv.
            const S cv = along_t(h.d1 / kGJperKJ * 1000.0, h.d2 / kGJperKJ * 1000.0, tk) -
                         kGasConstantJ; // J/kmol/K
            // Modified Eucken relation; 1e-3 turns mPa s into Pa s, giving W/m/K. For cv = 2.5 R
            // the bracket is 1.32 + 0.708 = 2.028.
            lambda.push_back(1.0e-3 * mu[i] * cv / set[i].mw * (1.32 + 1.77 * kGasConstantJ / cv));
        }
        return wassiljewa_mix(set, mu, lambda, normalised(yv));
    };
    return scalar_with_derivatives(f, t, p, y);
}

ScalarProperty liquid_thermal_conductivity(const ComponentSet& set, double t, double p,
                                           std::span<const double> x) {
    const auto f = [&set]<class S>(S tc, S, const std::vector<S>& xv) {
        const S tk = tc + kKelvinOffset;
        const std::vector<S> xn = normalised(xv);
        S mass = 0.0;
        for (std::size_t i = 0; i < set.size(); ++i) mass += xn[i] * set[i].mw;
        S inverse_square = 0.0;
        for (std::size_t i = 0; i < set.size(); ++i) {
            const ComponentData& c = set[i];
            const S tr = held_reduced_temperature(tk, c);
            // The cap keeps 1 - tbr above zero.
            const double tbr = std::min(c.tb / c.tc, 0.99);
            // Sato-Riedel: at the normal boiling point the two brackets cancel and 1.11 / sqrt(M)
            // remains.
            const S lambda = 1.11 / std::sqrt(c.mw) * (3.0 + 20.0 * pow(1.0 - tr, 2.0 / 3.0)) /
                             (3.0 + 20.0 * std::pow(1.0 - tbr, 2.0 / 3.0));
            // Averages lambda^-2 by mass fraction, which favours the poorer conductor: equal
            // masses at 0.1 and 0.2 give 1 / sqrt(62.5) = 0.126.
            inverse_square += xn[i] * c.mw / mass / (lambda * lambda);
        }
        return 1.0 / sqrt(inverse_square);
    };
    return scalar_with_derivatives(f, t, p, x);
}

ScalarProperty liquid_surface_tension(const ComponentSet& set, double t, double p,
                                      std::span<const double> x) {
    const auto f = [&set]<class S>(S tc, S, const std::vector<S>& xv) {
        const S tk = tc + kKelvinOffset;
        const std::vector<S> xn = normalised(xv);
        S sigma = 0.0;
        for (std::size_t i = 0; i < set.size(); ++i) {
            const ComponentData& c = set[i];
            const double tbr = std::min(c.tb / c.tc, 0.99);
            // Brock-Bird factor with pc in bar, 1.01325 converting it to atmospheres. The cap on
            // tbr prevents a division by zero.
            const double q = 0.1196 * (1.0 + tbr * std::log(c.pc / 1.01325) / (1.0 - tbr)) - 0.279;
            const S tr = held_reduced_temperature(tk, c);
            // The 1e-3 converts mN/m to N/m. At the held reduced temperature the last factor is
            // 0.01^(11/9), about 0.0036, so the tension does not reach zero at or above the
            // critical point.
            sigma += xn[i] * 1.0e-3 * std::pow(c.pc, 2.0 / 3.0) * std::cbrt(c.tc) * q *
                     pow(1.0 - tr, 11.0 / 9.0);
        }
        return sigma;
    };
    return scalar_with_derivatives(f, t, p, x);
}

// Row by row, n by n: pair (i, j) sits at i * n + j, so (1, 2) of three components is element 5.
// The diagonal holds self-diffusivities.
std::vector<double> vapour_binary_diffusivities(const ComponentSet& set, double t, double p) {
    std::vector<double> d;
    for (std::size_t i = 0; i < set.size(); ++i)
        for (std::size_t j = 0; j < set.size(); ++j)
            d.push_back(gas_diffusivity(set[i], set[j], to_kelvin(t), p));
    return d;
}

// Same layout, but the row is the solute and the column the solvent, so the matrix is not
// symmetric.
std::vector<double> liquid_binary_diffusivities(const ComponentSet& set, double t) {
    std::vector<double> d;
    for (std::size_t i = 0; i < set.size(); ++i)
        for (std::size_t j = 0; j < set.size(); ++j)
            d.push_back(liquid_diffusivity(set[i], set[j], to_kelvin(t)));
    return d;
}

VectorProperty vapour_diffusivities(const ComponentSet& set, double t, double p,
                                    std::span<const double> y) {
    const auto f = [&set]<class S>(S tc, S pv, const std::vector<S>& yv) {
        const S tk = tc + kKelvinOffset;
        const std::vector<S> yn = normalised(yv);
        std::vector<S> out;
        for (std::size_t i = 0; i < set.size(); ++i) {
            S inverse = 0.0;
            // Blanc's law, with the component's own term included, so a pure gas yields its
            // self-diffusivity rather than a division by zero.
            for (std::size_t j = 0; j < set.size(); ++j)
                inverse += yn[j] / gas_diffusivity(set[i], set[j], tk, pv);
            out.push_back(1.0 / inverse);
        }
        return out;
    };
    return vector_with_derivatives(f, t, p, y);
}

VectorProperty liquid_diffusivities(const ComponentSet& set, double t, double p,
                                    std::span<const double> x) {
    const auto f = [&set]<class S>(S tc, S, const std::vector<S>& xv) {
        const S tk = tc + kKelvinOffset;
        const std::vector<S> xn = normalised(xv);
        const S mu_mix = liquid_viscosity_of(set, tk, xn);
        std::vector<S> out;
        for (std::size_t i = 0; i < set.size(); ++i) {
            S sum = 0.0;
            // Perkins-Geankoplis: D mu^0.8 is averaged over the solvents by mole fraction, then
            // divided by the mixture's mu^0.8. In a pure solvent j the viscosities cancel and the
            // binary value remains.
            for (std::size_t j = 0; j < set.size(); ++j)
                sum += xn[j] * liquid_diffusivity(set[i], set[j], tk) *
                       pow(liquid_component_viscosity(set[j], tk), 0.8);
            out.push_back(sum / pow(mu_mix, 0.8));
        }
        return out;
    };
    return vector_with_derivatives(f, t, p, x);
}

} // namespace props
