// Electrolyte reaction equilibria. The constant of a reaction sum nu_i A_i = 0 over the package's
// components is that of its ideal-gas standard state at 1 bar,
//   ln K(T) = -sum nu_i g_i(T) / (R T),
// g_i the pure components' ideal-gas Gibbs energies on the elements. In the liquid a component's
// fugacity is x_i gamma_i Psat_i, so the reaction is at equilibrium where
//   sum nu_i ln(x_i gamma_i Psat_i / bar) = ln K(T),
// the package's own chemical equilibrium (it has no Poynting correction, so the pressure does not
// enter). Components with a zero coefficient take no part; one that takes part must be present.
#include "phase_adapters.h"

#include "common/routine_args.h"
#include "props/routine_support/failure.h"
#include "props/routine_support/options.h"
#include "props/units.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wyl {
namespace {

using props::ComponentSet;

std::vector<double> coefficients(const routine::Call& c, int a, const ComponentSet& set) {
    const std::vector<double> nu = c.composition(a, set);
    for (const double v : nu)
        if (!std::isfinite(v))
            throw routine::Failure("a stoichiometric coefficient is not a number");
    return nu;
}

double ln_k(const ComponentSet& set, double t, const std::vector<double>& nu) {
    if (!(props::to_kelvin(t) > 0.0) || !std::isfinite(t))
        throw routine::Failure("the temperature is below absolute zero or not a number");
    const std::vector<double> g = props::ideal_gas_gibbs_energies(set, t).value;
    double dg = 0.0;
    for (std::size_t i = 0; i < nu.size(); ++i) dg += nu[i] * g[i];
    return -dg / (props::kGasConstantGJ * props::to_kelvin(t));
}

// The component types the chemistry gives its components; the package's components are all
// molecular, so the types are only checked.
void check_types(const routine::Call& c, int a) {
    static const char* const kTypes[] = {"Dis", "Ion", "Salt", "VLE"};
    for (const std::string& type : c.texts(a))
        if (std::none_of(std::begin(kTypes), std::end(kTypes),
                         [&](const char* known) { return routine::same_text(type, known); }))
            throw routine::Failure("unknown component type \"" + type +
                                   "\" (known: Dis, Ion, Salt, VLE)");
}

// sum nu_i ln f_i (f_i in bar) over the components with nu_i selected by `takes_part`, minus
// ln K; T, P, X, CTYPE and STOIC as inputs 0 to 4.
template <class Select> double residual(const routine::Call& c, Select takes_part) {
    const ComponentSet set = c.components();
    const double t = c.real(0), p = c.real(1);
    const std::vector<double> x = c.composition(2, set);
    check_state(set, t, p, x);
    check_types(c, 3);
    const std::vector<double> nu = coefficients(c, 4, set);
    const std::vector<double> ln_gamma = props::ln_activity_coefficients(set, t, x).value;
    const std::vector<double> ln_psat = props::ln_vapour_pressures(set, t).value;
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (nu[i] == 0.0 || !takes_part(nu[i])) continue;
        if (!(x[i] > 0.0))
            throw routine::Failure(std::string(set[i].name) +
                                   " takes part in the reaction but is absent from the liquid");
        sum += nu[i] * (std::log(x[i]) + ln_gamma[i] + ln_psat[i]);
    }
    return sum - ln_k(set, t, nu);
}

// T, P, X, CTYPE, STOIC -> the residual of an "Equil" reaction, zero at equilibrium.
const routine::Routine kEquilibriumResidual{
    {{kScalar, kScalar, kVector, kTexts, kVector}, {0}},
    [](routine::Call& c) { c.set(0, 0, residual(c, [](double) { return true; })); }};

// T, P, X, CTYPE, STOIC, SFACTOR -> the residual of a "Salt" reaction. The salt is the reactant
// side (negative coefficients), a pure solid whose activity is 1, so only the products' fugacities
// enter, in the ion product IP = prod_products f_i^nu_i. The slack makes room for an unsaturated
// liquid, where IP stays below K: residual = IP / K - 1 + SFACTOR, so that the slack is 0 at
// saturation and 1 - IP / K below it, within its bounds [0, 1] for every dissolved state down to
// none at all.
const routine::Routine kSaltResidual{
    {{kScalar, kScalar, kVector, kTexts, kVector, kScalar}, {0}}, [](routine::Call& c) {
        const double slack = c.real(5);
        if (!std::isfinite(slack)) throw routine::Failure("the salt phase slack is not a number");
        c.set(0, 0, std::expm1(residual(c, [](double nu) { return nu > 0.0; })) + slack);
    }};

// TEQ, STOIC -> K of the reaction (not its logarithm).
const routine::Routine kEquilibriumConstant{
    {{kScalar, kVector}, {0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        c.set(0, 0, std::exp(ln_k(set, c.real(0), coefficients(c, 1, set))));
    }};

// T, P, STOIC -> ln K of the reaction; the ideal-gas standard state makes it independent of P,
// which is only checked.
const routine::Routine kLnEquilibriumConstant{
    {{kScalar, kScalar, kVector}, {0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        if (!(c.real(1) > 0.0)) throw routine::Failure("the pressure must be positive");
        c.set(0, 0, ln_k(set, c.real(0), coefficients(c, 2, set)));
    }};

// T, TLOW, THIGH, STOIC -> ln K at T brought into [TLOW, THIGH], the range of the reaction's
// data; the temperature so brought in is written back into the first input as a starting value.
const routine::Routine kLnEquilibriumConstantInit{
    {{kScalar, kScalar, kScalar, kVector}, {0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const double low = c.real(1), high = c.real(2);
        if (!(low <= high)) throw routine::Failure("the temperature range is empty");
        const double t = std::clamp(c.real(0), low, high);
        c.set(0, 0, ln_k(set, t, coefficients(c, 3, set)));
        c.set_input(0, 0, t);
    }};

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_wylEqResid, wyl::kEquilibriumResidual);
RK_DEFINE_ROUTINE(TX55IF_wylSaltResid, wyl::kSaltResidual);
RK_DEFINE_ROUTINE(TX55IF_gpikeq_elec, wyl::kEquilibriumConstant);
RK_DEFINE_ROUTINE(TX55IF_gpikrxn_elec, wyl::kLnEquilibriumConstant);
RK_DEFINE_ROUTINE(TX55IF_gpikrxn_init, wyl::kLnEquilibriumConstantInit);
