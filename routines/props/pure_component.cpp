/*
 * Evaluates the properties of one component as functions of temperature in K, with derivatives
 * worked out analytically. Vapour pressure, enthalpy, entropy and volume branch first on
 * c.condensed, which selects group-contribution formulas in place of the fitted correlations. The
 * heat of vaporisation is built only from the derivatives of ln Psat, so a change to that
 * correlation or its extension carries straight into it. Derivatives a function does not compute
 * are left at zero in the returned Taylor, so a zero there is not a result.
 */
#include "props/pure_component.h"

#include "props/units.h"

#include <algorithm>
#include <cmath>

namespace props {
namespace {

// The correlation gives pascals; subtracting the logarithm of the unit ratio turns ln P into bar
// and leaves the derivatives untouched. Differentiating c4 T^c5 only multiplies it by c5/T, so tp
// is reused throughout.
Taylor dippr101(const VapourPressureCorrelation& k, double tk) {
    const double tp = k.c4 * std::pow(tk, k.c5);
    const double t2 = tk * tk, t3 = t2 * tk;
    return {k.c1 + k.c2 / tk + k.c3 * std::log(tk) + tp - std::log(kPascalPerBar),
            -k.c2 / t2 + k.c3 / tk + k.c5 * tp / tk,
            2.0 * k.c2 / t3 - k.c3 / t2 + k.c5 * (k.c5 - 1.0) * tp / t2,
            -6.0 * k.c2 / (t3 * tk) + 2.0 * k.c3 / t3 +
                k.c5 * (k.c5 - 1.0) * (k.c5 - 2.0) * tp / t3};
}

double cp_over_r(const HeatCapacityCorrelation& k, double tk) {
    const auto& a = k.a;
    return a[0] + tk * (a[1] + tk * (a[2] + tk * (a[3] + tk * a[4])));
}

double cp_over_r_slope(const HeatCapacityCorrelation& k, double tk) {
    const auto& a = k.a;
    return a[1] + tk * (2.0 * a[2] + tk * (3.0 * a[3] + tk * 4.0 * a[4]));
}

// Integrals of Cp/R and Cp/(R T) from the reference temperature, within the range.
double cp_integral(const HeatCapacityCorrelation& k, double tk) {
    double sum = 0.0;
    for (int i = 0; i < 5; ++i)
        sum += k.a[i] * (std::pow(tk, i + 1) - std::pow(kReferenceTemperature, i + 1)) / (i + 1);
    return sum;
}

double cp_over_t_integral(const HeatCapacityCorrelation& k, double tk) {
    double sum = k.a[0] * std::log(tk / kReferenceTemperature);
    for (int i = 1; i < 5; ++i)
        sum += k.a[i] * (std::pow(tk, i) - std::pow(kReferenceTemperature, i)) / i;
    return sum;
}

// A condensed species' heat capacity after van Krevelen: the glassy contributions below the glass
// transition, the rubbery ones above, each scaled with temperature by his generalised expression.
// `Cumulative` is an antiderivative of Cp (kJ/kmol/K) or of Cp/T, continuous at the transition.
struct Branch {
    double a, b; // Cp(T) = cp298 (a + b T)
};
// Both factors are close to one at 298.15 K (glass 0.106 + 0.894 = 1.000, rubber 0.64 + 0.358 =
// 0.998), so cp298 is in effect the heat capacity at that temperature.
constexpr Branch kGlass{0.106, 3.0e-3}, kRubber{0.64, 1.2e-3};

double cp_of(const Branch& k, double cp298, double tk) {
    return cp298 * (k.a + k.b * tk);
}
double cp_integral_of(const Branch& k, double cp298, double tk) {
    return cp298 * (k.a * tk + 0.5 * k.b * tk * tk);
}
double cp_over_t_integral_of(const Branch& k, double cp298, double tk) {
    return cp298 * (k.a * std::log(tk) + k.b * tk);
}

// Above the transition the rubbery antiderivative enters as a difference from its own value at tg,
// which removes its arbitrary constant and makes the two pieces meet there. The glassy constant
// remains, so callers must subtract the value at the reference temperature.
template <class Integral> double cumulative(const CondensedData& d, double tk, Integral f) {
    if (tk <= d.tg) return f(kGlass, d.cp_glass, tk);
    return f(kGlass, d.cp_glass, d.tg) + f(kRubber, d.cp_rubber, tk) -
           f(kRubber, d.cp_rubber, d.tg);
}

Taylor condensed_heat_capacity(const CondensedData& d, double tk) {
    const bool glass = tk <= d.tg;
    const Branch& k = glass ? kGlass : kRubber;
    const double cp298 = glass ? d.cp_glass : d.cp_rubber;
    return {cp_of(k, cp298, tk), cp298 * k.b};
}

// ln Psat of a non-volatile species: far below the logarithm of the smallest double, so that its
// vapour pressure and K are exactly zero while the logarithms stay finite for their callers.
constexpr double kNonVolatileLnPsat = -1000.0;

} // namespace

Taylor ln_vapour_pressure(const ComponentData& c, double tk) {
    if (c.condensed) return {kNonVolatileLnPsat};
    const VapourPressureCorrelation& k = c.psat;
    if (tk >= k.tmin && tk <= k.tmax) return dippr101(k, tk);
    // Value and first derivative match the correlation at te; the second and third derivatives
    // generally jump there.
    const double te = tk < k.tmin ? k.tmin : k.tmax;
    const Taylor end = dippr101(k, te);
    const double slope = -te * te * end.d1; // d ln P / d(1/T)
    const double t2 = tk * tk;
    return {end.value + slope * (1.0 / tk - 1.0 / te), -slope / t2, 2.0 * slope / (t2 * tk),
            -6.0 * slope / (t2 * t2)};
}

// Each derivative of R T^2 dlnP/dT needs one order more of ln Psat, which is why that goes to the
// third. On the 1/T extension the terms cancel: the value is -R times the slope and d1 is zero.
Taylor heat_of_vaporisation(const ComponentData& c, double tk) {
    const Taylor lp = ln_vapour_pressure(c, tk);
    const double r = kGasConstantGJ;
    return {r * tk * tk * lp.d1, r * (2.0 * tk * lp.d1 + tk * tk * lp.d2),
            r * (2.0 * lp.d1 + 4.0 * tk * lp.d2 + tk * tk * lp.d3)};
}

Taylor ideal_gas_enthalpy(const ComponentData& c, double tk) {
    if (const CondensedData* d = c.condensed) {
        const Taylor cp = condensed_heat_capacity(*d, tk);
        const double rise = cumulative(*d, tk, cp_integral_of) -
                            cumulative(*d, kReferenceTemperature, cp_integral_of);
        return {d->h298 + rise * kGJperKJ, cp.value * kGJperKJ, cp.d1 * kGJperKJ};
    }
    const HeatCapacityCorrelation& k = c.cp;
    // Within the range te equals tk and the constant-Cp term below vanishes; outside, the
    // polynomial is integrated only as far as te.
    const double te = std::clamp(tk, k.tmin, k.tmax);
    const double cp = cp_over_r(k, te);
    const double r = kGasConstantGJ;
    // Cp is constant beyond the range, so its slope is zero there, and at the end points too.
    const double slope = tk > k.tmin && tk < k.tmax ? cp_over_r_slope(k, tk) : 0.0;
    return {c.hf + r * (cp_integral(k, te) + cp * (tk - te)), r * cp, r * slope};
}

Taylor ideal_gas_entropy(const ComponentData& c, double tk) {
    if (const CondensedData* d = c.condensed)
        return {cumulative(*d, tk, cp_over_t_integral_of) -
                    cumulative(*d, kReferenceTemperature, cp_over_t_integral_of),
                condensed_heat_capacity(*d, tk).value / tk};
    const HeatCapacityCorrelation& k = c.cp;
    const double te = std::clamp(tk, k.tmin, k.tmax);
    const double cp = cp_over_r(k, te);
    const double r = kGasConstantKJ;
    // Dividing by kGJperKJ brings the formation energies from GJ to kJ, the unit of entropy here.
    const double s0 = (c.hf - c.gf) / kGJperKJ / kReferenceTemperature;
    // Holding Cp constant beyond te makes its Cp/T integral a logarithm, which is zero within the
    // range.
    return {s0 + r * (cp_over_t_integral(k, te) + cp * std::log(tk / te)), r * cp / tk};
}

Taylor liquid_volume(const ComponentData& c, double tk) {
    // van Krevelen's amorphous molar volume from the van der Waals volume.
    constexpr double kVolumeRatio0 = 1.30, kExpansion = 1.0e-3;
    if (const CondensedData* d = c.condensed)
        return {d->vw * (kVolumeRatio0 + kExpansion * tk), d->vw * kExpansion};
    constexpr double kMaxReducedTemperature = 0.99;
    constexpr double kExponent = 2.0 / 7.0;
    const double zra = 0.29056 - 0.08775 * c.omega;
    // The cap keeps 1 - tr at 0.01 or more, so the fractional power stays real and its derivative,
    // of exponent -5/7, stays finite.
    const double tr = std::min(tk / c.tc, kMaxReducedTemperature);
    const double tr_ref = c.liquid_density_t / c.tc;
    // At the temperature of the tabulated density phi is zero and the volume is exactly mw /
    // liquid_density. That temperature must not exceed tc, or the second power is not a number.
    const double phi = std::pow(1.0 - tr, kExponent) - std::pow(1.0 - tr_ref, kExponent);
    const double v = c.mw / c.liquid_density * std::pow(zra, phi);
    // The capped volume no longer depends on temperature, so its derivative must be zero as well.
    if (tk / c.tc >= kMaxReducedTemperature) return {v, 0.0};
    const double dphi = -kExponent * std::pow(1.0 - tr, kExponent - 1.0) / c.tc;
    return {v, v * std::log(zra) * dphi};
}

double standard_liquid_volume(const ComponentData& c) {
    return liquid_volume(c, kStandardLiquidT).value;
}

} // namespace props
