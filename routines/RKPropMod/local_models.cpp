/*
 * Evaluates the local property models from a fitted DataSet and returns each value with its
 * derivatives by temperature, pressure and composition in a Local. Models that take a composition
 * first fetch the phase and check the vector, so an absent phase or a wrong length becomes a
 * routine::Failure before stored vectors are indexed. Enthalpies and liquid densities run linearly
 * from the fit temperature, entropies with ln(T / T0), and fitted logarithms linearly in 1/T.
 */
#include "local_models.h"

#include "props/mixing.h"
#include "props/routine_support/failure.h"
#include "props/units.h"

#include <cmath>
#include <numeric>

namespace rkpropmod {
namespace {

using props::kGasConstantKJ;
using props::kGJperKJ;
using props::to_kelvin;

std::string named(const DataSet& d) {
    return "the local data set of " + std::to_string(d.names.size()) + " components";
}

// sum_i x_i (a_i + b_i dT) with its derivatives: a linear model around the fit temperature.
Local linear(std::span<const double> x, const std::vector<double>& a, const std::vector<double>& b,
             double dt) {
    // Callers make sure that a, b and x have equal lengths. With x = {0.5, 0.5}, a = {10, 20}, b =
    // {1, 3} and dt = 2, dx is {12, 26}, the value 19 and the temperature derivative 2.
    Local v{0.0, 0.0, 0.0, std::vector<double>(x.size())};
    for (std::size_t i = 0; i < x.size(); ++i) {
        v.dx[i] = a[i] + b[i] * dt;
        v.value += x[i] * v.dx[i];
        v.dt += x[i] * b[i];
    }
    return v;
}

} // namespace

const VapourFit& vapour_part(const DataSet& d) {
    if (!d.vapour) throw routine::Failure(named(d) + " has no vapour");
    return *d.vapour;
}

const LiquidFit& liquid_part(const DataSet& d, int number) {
    // Numbers count from 1. Liquid 2 exists only after a fit with two liquid compositions;
    // otherwise it fails the second test.
    if (number != 1 && number != 2)
        throw routine::Failure("liquid number " + std::to_string(number) + " is neither 1 nor 2");
    if (static_cast<std::size_t>(number) > d.liquids.size())
        throw routine::Failure(named(d) + " has no liquid " + std::to_string(number));
    return d.liquids[static_cast<std::size_t>(number - 1)];
}

const FreeWaterFit& free_water_part(const DataSet& d) {
    if (!d.free_water) throw routine::Failure(named(d) + " has no free water");
    return *d.free_water;
}

void check_composition(const DataSet& d, std::span<const double> x) {
    if (x.size() != d.names.size())
        throw routine::Failure("a composition of " + std::to_string(x.size()) + " elements for " +
                               named(d));
    for (const double xi : x)
        if (!std::isfinite(xi) || xi < 0.0)
            throw routine::Failure("composition has a negative or invalid fraction");
}

Local from_ln(const LnFit& f, const DataSet& d, double t, double p, bool per_pressure) {
    const double tk = to_kelvin(t);
    if (!(tk > 0.0)) throw routine::Failure("temperature is not above absolute zero");
    if (per_pressure && !(p > 0.0)) throw routine::Failure("pressure is not positive");
    // With per_pressure the fit holds ln(K P), so dividing by p gives K: ln 10 at T0 and 5 bar
    // gives 2, with a pressure derivative of -0.4. Otherwise p is ignored.
    const double v =
        std::exp(f.value + f.slope * (1.0 / tk - 1.0 / to_kelvin(d.t0))) / (per_pressure ? p : 1.0);
    // d(1/T)/dT is -1/T^2, hence the minus sign: a value of 2 with slope -4800 K at 400 K rises by
    // 0.06 per K.
    return {v, -v * f.slope / (tk * tk), per_pressure ? -v / p : 0.0, {}};
}

Local vapour_enthalpy(const DataSet& d, double t, std::span<const double> y) {
    const VapourFit& v = vapour_part(d);
    check_composition(d, y);
    return linear(y, v.h, v.cp, t - d.t0);
}

// The ideal-gas entropy about the fit point: pure-component entropies carried along Cp, the
// pressure term and the entropy of mixing.
Local vapour_entropy(const DataSet& d, double t, double p, std::span<const double> y) {
    const VapourFit& v = vapour_part(d);
    check_composition(d, y);
    const double tk = to_kelvin(t);
    if (!(tk > 0.0) || !(p > 0.0))
        throw routine::Failure("temperature or pressure out of range for the entropy");
    const double sum = std::accumulate(y.begin(), y.end(), 0.0);
    const double ln_t = std::log(tk / to_kelvin(d.t0)), ln_p = std::log(p / d.p0);
    Local s{0.0, 0.0, -kGasConstantKJ * sum / p, std::vector<double>(y.size())};
    for (std::size_t i = 0; i < y.size(); ++i) {
        // Slopes are stored in GJ and entropies in kJ, so 3e-5 becomes 30.
        const double cp = v.cp[i] / kGJperKJ;
        // This is also the exact derivative of the total by y[i]: the extra terms from
        // differentiating the mixing logarithms, plus and minus one gas constant, cancel.
        s.dx[i] = v.s[i] + cp * ln_t - kGasConstantKJ * (ln_p + props::ln_fraction(y[i], sum));
        s.value += y[i] * s.dx[i];
        s.dt += y[i] * cp / tk;
    }
    return s;
}

Local vapour_molar_density(const DataSet& d, double t, double p) {
    const VapourFit& v = vapour_part(d);
    const double tk = to_kelvin(t);
    if (!(tk > 0.0) || !(p > 0.0))
        throw routine::Failure("temperature or pressure out of range for the density");
    const double rho = v.density_factor * p * props::kPascalPerBar / (props::kGasConstantJ * tk);
    return {rho, -rho / tk, rho / p, {}};
}

Local liquid_enthalpy(const DataSet& d, int number, double t, std::span<const double> x) {
    const LiquidFit& l = liquid_part(d, number);
    check_composition(d, x);
    return linear(x, l.h, l.cp, t - d.t0);
}

// Partial molar entropies carried along their heat capacities, dS = Cp dT / T.
Local liquid_entropy(const DataSet& d, int number, double t, std::span<const double> x) {
    const LiquidFit& l = liquid_part(d, number);
    check_composition(d, x);
    const double tk = to_kelvin(t);
    if (!(tk > 0.0)) throw routine::Failure("temperature is not above absolute zero");
    std::vector<double> cp(l.cp.size());
    for (std::size_t i = 0; i < cp.size(); ++i) cp[i] = l.cp[i] / kGJperKJ;
    // linear is given ln(T / T0) in place of a temperature difference, so its dt is a derivative
    // by ln T; dividing by T below turns it into one by T.
    Local s = linear(x, l.s, cp, std::log(tk / to_kelvin(d.t0)));
    s.dt /= tk;
    return s;
}

// Composition and pressure have no part here: the stored density belongs to the fitted
// composition, so dx is left empty.
Local liquid_mass_density(const DataSet& d, int number, double t) {
    const LiquidFit& l = liquid_part(d, number);
    return {l.mass_density + l.mass_density_slope * (t - d.t0), l.mass_density_slope, 0.0, {}};
}

Local free_water_enthalpy(const DataSet& d, double t) {
    const FreeWaterFit& w = free_water_part(d);
    return {w.h + w.cp * (t - d.t0), w.cp, 0.0, {}};
}

Local free_water_entropy(const DataSet& d, double t) {
    const FreeWaterFit& w = free_water_part(d);
    const double tk = to_kelvin(t);
    if (!(tk > 0.0)) throw routine::Failure("temperature is not above absolute zero");
    const double cp = w.cp / kGJperKJ;
    return {w.s + cp * std::log(tk / to_kelvin(d.t0)), cp / tk, 0.0, {}};
}

Local free_water_mass_density(const DataSet& d, double t) {
    const FreeWaterFit& w = free_water_part(d);
    return {w.mass_density + w.mass_density_slope * (t - d.t0), w.mass_density_slope, 0.0, {}};
}

Local molecular_weight(const DataSet& d, std::span<const double> x) {
    check_composition(d, x);
    // Zero slopes reduce linear to the sum of x_i mw_i, with each mw as its derivative: equal
    // parts of 18 and 32 give 25.
    return linear(x, d.mw, std::vector<double>(x.size()), 0.0);
}

} // namespace rkpropmod
