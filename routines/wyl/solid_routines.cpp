// Solid and non-conventional-solid properties. The package has no fusion data: each solid
// component forms a pure phase of its own (no solid solution), represented by its pure liquid, so
// that the solid's enthalpy, entropy and Gibbs energy are the fraction-weighted pure-liquid values
// (no mixing term), its volume the sum of the pure-liquid volumes and a component's fugacity
// coefficient its pure-liquid one, Psat / P.
#include "phase_adapters.h"

#include "props/gibbs_energy.h"
#include "props/routine_support/failure.h"

#include <cmath>

namespace wyl {
namespace {

using props::ComponentSet;

std::vector<double> unit(std::size_t n, std::size_t i) {
    std::vector<double> e(n, 0.0);
    e[i] = 1.0;
    return e;
}

// T, P and the solid's mole fractions -> sum w_i f(pure i), with f of degree one in the amounts.
routine::Routine mechanical_mixture(ScalarFn fn) {
    return {{{kScalar, kScalar, kVector}, {0}}, [fn](routine::Call& c) {
                const ComponentSet set = c.components();
                const double t = c.real(0), p = c.real(1);
                const std::vector<double> w = c.composition(2, set);
                check_state(set, t, p, w);
                double sum = 0.0;
                for (std::size_t i = 0; i < w.size(); ++i)
                    sum += w[i] * fn(set, t, p, unit(w.size(), i)).value;
                c.set(0, 0, sum);
            }};
}

props::ScalarProperty molar_volume(const ComponentSet& set, double t, double p,
                                   std::span<const double> x) {
    return {1.0 / props::liquid_molar_density(set, t, p, x).value, 0.0, 0.0, {}};
}

props::ScalarProperty mass(const ComponentSet& set, double, double, std::span<const double> x) {
    return props::molecular_weight(set, x);
}

// T, P and the solid -> its molar (kmol/m3) or mass (kg/m3) density.
routine::Routine solid_density(bool by_mass) {
    return {{{kScalar, kScalar, kVector}, {0}}, [by_mass](routine::Call& c) {
                const ComponentSet set = c.components();
                const double t = c.real(0), p = c.real(1);
                const std::vector<double> w = c.composition(2, set);
                check_state(set, t, p, w);
                double v = 0.0, amount = 0.0;
                for (std::size_t i = 0; i < w.size(); ++i) {
                    v += w[i] * molar_volume(set, t, p, unit(w.size(), i)).value;
                    amount += w[i];
                }
                if (!(v > 0.0)) throw routine::Failure("the solid has no amount");
                c.set(0, 0, (by_mass ? mass(set, t, p, w).value : amount) / v);
            }};
}

// T, P and the solid -> each component's fugacity coefficient in its own pure solid.
const routine::Routine kSolidFugacity{
    {{kScalar, kScalar, kVector}, {1}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const double t = c.real(0), p = c.real(1);
        check_state(set, t, p, c.composition(2, set));
        std::vector<double> phi = props::exponential(props::ln_vapour_pressures(set, t)).value;
        for (double& f : phi) f /= p;
        c.set(0, phi);
    }};

// Non-conventional solids: T (C), P (bar), the mass fractions of the m components and four
// component-attribute arrays of m rows each (elements first index slowest):
//   input 4: column 0 the mass enthalpy of formation at 25 C, kJ/kg;
//   input 5: the coefficients a_k of the heat capacity sum a_k T^k, T in C, kJ/kg/K;
//   input 6: column 0 the density at 25 C and 1.01325 bar, kg/m3; column 1, when present, the
//            volumetric thermal expansion, 1/K;
//   input 7: column 0 the isothermal compressibility, 1/bar.
struct NcSolid {
    std::vector<double> w;
    const routine::Call& c;

    static NcSolid read(const routine::Call& c) {
        const std::vector<double> w = c.reals(2);
        double sum = 0.0;
        for (const double wi : w) {
            if (!std::isfinite(wi) || wi < 0.0)
                throw routine::Failure("a mass fraction is negative or not a number");
            sum += wi;
        }
        if (!(sum > 0.0)) throw routine::Failure("the solid has no mass");
        for (int a = 3; a < 7; ++a)
            if (c.extent(a, 0) != w.size() || c.extent(a, 1) == 0)
                throw routine::Failure("argument " + std::to_string(a + 1) + " has " +
                                       std::to_string(c.extent(a, 0)) + " rows of " +
                                       std::to_string(c.extent(a, 1)) + " for " +
                                       std::to_string(w.size()) + " components");
        std::vector<double> normalised;
        for (const double wi : w) normalised.push_back(wi / sum);
        return {normalised, c};
    }
    double at(int a, std::size_t i, std::size_t k) const {
        return c.real(a, i * c.extent(a, 1) + k);
    }
};

constexpr double kNcReferenceT = 25.0, kNcReferenceP = 1.01325;

const routine::Shape kNcShape{{kScalar, kScalar, kVector, routine::kMatrix, routine::kMatrix,
                               routine::kMatrix, routine::kMatrix},
                              {0}};

const routine::Routine kNcEnthalpy{
    kNcShape, [](routine::Call& c) {
        const NcSolid s = NcSolid::read(c);
        const double t = c.real(0);
        double h = 0.0;
        for (std::size_t i = 0; i < s.w.size(); ++i) {
            double hi = s.at(3, i, 0);
            for (std::size_t k = 0; k < c.extent(4, 1); ++k) {
                const double e = static_cast<double>(k + 1);
                hi += s.at(4, i, k) * (std::pow(t, e) - std::pow(kNcReferenceT, e)) / e;
            }
            h += s.w[i] * hi;
        }
        c.set(0, 0, h);
    }};

const routine::Routine kNcDensity{
    kNcShape, [](routine::Call& c) {
        const NcSolid s = NcSolid::read(c);
        const double t = c.real(0), p = c.real(1);
        double v = 0.0;
        for (std::size_t i = 0; i < s.w.size(); ++i) {
            const double rho = s.at(5, i, 0);
            const double beta = c.extent(5, 1) > 1 ? s.at(5, i, 1) : 0.0;
            const double vi = (1.0 + beta * (t - kNcReferenceT)) *
                              (1.0 - s.at(6, i, 0) * (p - kNcReferenceP)) / rho;
            if (!(rho > 0.0) || !(vi > 0.0))
                throw routine::Failure("component " + std::to_string(i + 1) +
                                       " has no positive volume at these conditions");
            v += s.w[i] * vi;
        }
        c.set(0, 0, 1.0 / v);
    }};

const routine::Routine kSolidEnthalpy = mechanical_mixture(props::liquid_enthalpy);
const routine::Routine kSolidEntropy = mechanical_mixture(props::liquid_entropy);
const routine::Routine kSolidGibbs = mechanical_mixture(props::liquid_gibbs_energy);
const routine::Routine kSolidMolarDensity = solid_density(false);
const routine::Routine kSolidMassDensity = solid_density(true);

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpisex, wyl::kSolidEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gpissx, wyl::kSolidEntropy);
RK_DEFINE_ROUTINE(TX55IF_gpisgx, wyl::kSolidGibbs);
RK_DEFINE_ROUTINE(TX55IF_gpismx, wyl::kSolidMolarDensity);
RK_DEFINE_ROUTINE(TX55IF_gpisdx, wyl::kSolidMassDensity);
RK_DEFINE_ROUTINE(TX55IF_gpisfu, wyl::kSolidFugacity);
RK_DEFINE_ROUTINE16(ZEB13_gpenth_mass_ncsolid, wyl::kNcEnthalpy);
RK_DEFINE_ROUTINE16(ZEB13_gpdens_mass_ncsolid, wyl::kNcDensity);
