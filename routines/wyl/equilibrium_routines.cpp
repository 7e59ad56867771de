// K-values, fugacity and activity coefficients and vapour pressures.
#include "equilibrium_routines.h"

#include "props/nrtl.h"
#include "props/routine_support/failure.h"
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"
#include "props/units.h"

#include <cmath>
#include <numeric>
#include <optional>

namespace wyl {
namespace {

using props::ComponentSet;
using props::VectorProperty;

// The two water routines use this index to pick water's value and its row of composition
// derivatives. The test comes first because the optional must hold an index before it is
// dereferenced.
std::size_t water_index(const ComponentSet& set) {
    if (!set.water()) throw routine::Failure("the component list has no WATER");
    return *set.water();
}

VectorProperty vapour_fugacity(const ComponentSet& set, double t, double p,
                               std::span<const double> y) {
    // The model works in logarithms; the exponential is taken of the whole property, so that
    // values and derivatives describe the coefficient itself.
    return props::exponential(props::vapour_ln_fugacity_coefficients(set, t, p, y));
}

VectorProperty liquid_fugacity(const ComponentSet& set, double t, double p,
                               std::span<const double> x) {
    return props::exponential(props::liquid_ln_fugacity_coefficients(set, t, p, x));
}

// The pressure is left unnamed because the activity model does not take it; it stays in the list
// so that the function fits phase_vector like the two fugacity functions.
VectorProperty activity(const ComponentSet& set, double t, double, std::span<const double> x) {
    return props::exponential(props::ln_activity_coefficients(set, t, x));
}

// T, P, the liquid and the vapour -> K_i = y_i / x_i; with an ideal-gas vapour K does not depend
// on the vapour's composition.
const routine::Routine kKValues{{{kScalar, kScalar, kVector, kVector}, {1}}, [](routine::Call& c) {
                                    const ComponentSet set = c.components();
                                    const double t = c.real(0), p = c.real(1);
                                    const std::vector<double> x = c.composition(2, set),
                                                              y = c.composition(3, set);
                                    check_state(set, t, p, x);
                                    // The vapour is only checked: y enters neither the K-values
                                    // nor the derivatives, so none is set for input 3.
                                    check_state(set, t, p, y);
                                    const VectorProperty k =
                                        props::exponential(props::ln_k_values(set, t, p, x));
                                    const std::size_t n = set.size();
                                    c.set(0, k.value);
                                    for (std::size_t i = 0; i < n; ++i) {
                                        // The arguments run output, its element, input, its
                                        // element, then the value: here the change of K_i with T,
                                        // which is input 0.
                                        c.derivative(0, i, 0, 0, k.dt[i]);
                                        c.derivative(0, i, 1, 0, k.dp[i]);
                                        // dx is stored row by row, with component i as the row and
                                        // mole fraction j as the column. For n = 3 the change of
                                        // K_2 with x_0 is at 2 * 3 + 0 = 6.
                                        for (std::size_t j = 0; j < n; ++j)
                                            c.derivative(0, i, 2, j, k.dx[i * n + j]);
                                    }
                                }};

// T, P and the two liquids -> K_i = x2_i / x1_i = gamma_i(x1) / gamma_i(x2).
const routine::Routine kLiquidLiquidKValues{
    {{kScalar, kScalar, kVector, kVector}, {1}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const double t = c.real(0), p = c.real(1);
        const std::vector<double> x1 = c.composition(2, set), x2 = c.composition(3, set);
        check_state(set, t, p, x1);
        check_state(set, t, p, x2);
        const VectorProperty g1 = props::ln_activity_coefficients(set, t, x1);
        const VectorProperty g2 = props::ln_activity_coefficients(set, t, x2);
        const std::size_t n = set.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Equal activities in both liquids give this ratio. The logarithms are subtracted
            // before the exponential, so two large coefficients cannot overflow on their own: 3.0
            // and 1.0 give exp(2.0), about 7.39, and the component favours the second liquid.
            const double k = std::exp(g1.value[i] - g2.value[i]);
            c.set(0, i, k);
            // Since K = exp(g1 - g2), each derivative is K times that of the difference. None is
            // set for P, because neither activity call takes it.
            c.derivative(0, i, 0, 0, k * (g1.dt[i] - g2.dt[i]));
            for (std::size_t j = 0; j < n; ++j) {
                c.derivative(0, i, 2, j, k * g1.dx[i * n + j]);
                // The second liquid enters through the subtracted term, hence the minus sign here
                // and not on the line above.
                c.derivative(0, i, 3, j, -k * g2.dx[i * n + j]);
            }
        }
    }};

// T, P, the first liquid and the vapour -> the water K-values between the vapour and the first
// liquid and between the vapour and the free water (pure: its K is Psat / P).
const routine::Routine kWaterKValues{
    {{kScalar, kScalar, kVector, kVector}, {0, 0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const double t = c.real(0), p = c.real(1);
        const std::vector<double> x1 = c.composition(2, set);
        check_state(set, t, p, x1);
        // The vapour must be a valid state but is not kept, since neither K-value depends on it.
        check_state(set, t, p, c.composition(3, set));
        const std::size_t w = water_index(set), n = set.size();
        const VectorProperty k = props::exponential(props::ln_k_values(set, t, p, x1));
        c.set(0, 0, k.value[w]);
        c.derivative(0, 0, 0, 0, k.dt[w]);
        c.derivative(0, 0, 1, 0, k.dp[w]);
        // Only water's row of the matrix is passed on, which starts at w * n.
        for (std::size_t j = 0; j < n; ++j) c.derivative(0, 0, 2, j, k.dx[w * n + j]);
        const VectorProperty psat = props::exponential(props::ln_vapour_pressures(set, t));
        // For pure water the mole fraction and the activity coefficient are both 1, which leaves
        // Psat / P: 0.5 bar at a pressure of 2 bar gives 0.25. No composition derivative follows
        // for this output.
        c.set(1, 0, psat.value[w] / p);
        c.derivative(1, 0, 0, 0, psat.dt[w] / p);
        // Psat depends on T alone, so P acts only through the division: with 0.5 and 2 bar the
        // slope is -0.5 / 4 = -0.125 per bar.
        c.derivative(1, 0, 1, 0, -psat.value[w] / (p * p));
    }};

// T, P and the first liquid -> x2_w / x1_w of water against the free water, gamma_w(x1).
const routine::Routine kLiquidWaterKValue{{{kScalar, kScalar, kVector}, {0}}, [](routine::Call& c) {
                                              const ComponentSet set = c.components();
                                              const double t = c.real(0), p = c.real(1);
                                              const std::vector<double> x1 = c.composition(2, set);
                                              check_state(set, t, p, x1);
                                              const std::size_t w = water_index(set),
                                                                n = set.size();
                                              // In the pure free water the activity coefficient is
                                              // 1, so the ratio of mole fractions reduces to the
                                              // coefficient in the first liquid. It does not
                                              // depend on P, so only T and composition derivatives
                                              // are set.
                                              const VectorProperty g = activity(set, t, p, x1);
                                              c.set(0, 0, g.value[w]);
                                              c.derivative(0, 0, 0, 0, g.dt[w]);
                                              for (std::size_t j = 0; j < n; ++j)
                                                  c.derivative(0, 0, 2, j, g.dx[w * n + j]);
                                          }};

// T, P, the liquid and the names of the solutes -> activity coefficients in the unsymmetric
// convention: gamma_i for the solvents, gamma_i / gamma_i(infinite dilution in the solvent) for
// the named solutes. Blank names are passed over.
const routine::Routine kUnsymmetricActivity{
    {{kScalar, kScalar, kVector, kTexts}, {1}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const double t = c.real(0), p = c.real(1);
        const std::vector<double> x = c.composition(2, set);
        check_state(set, t, p, x);
        // The results are set one at a time in the last loop, so the output's size is compared
        // with the component count before any work is done.
        c.expect_output_count(0, set.size());
        // One flag per component, so a solute named twice is simply marked twice.
        std::vector<bool> solute(set.size(), false);
        for (std::size_t k = 0; k < c.count(3); ++k) {
            const std::string name = c.text(3, k);
            if (name.empty()) continue;
            const auto i = set.index_of(name);
            if (!i) throw routine::Failure("solute \"" + name + "\" is not in the component list");
            solute[*i] = true;
        }
        std::vector<double> solvent(x.size());
        // The solvent amounts are not rescaled: x = {0.7, 0.2, 0.1} with the third component a
        // solute gives {0.7, 0.2, 0}, which sums to 0.9. ln_gamma must therefore accept amounts
        // that do not sum to 1.
        for (std::size_t i = 0; i < x.size(); ++i) solvent[i] = solute[i] ? 0.0 : x[i];
        // Written as a negated comparison so that a NaN sum fails too.
        if (!(std::accumulate(solvent.begin(), solvent.end(), 0.0) > 0.0))
            throw routine::Failure("the liquid holds no solvent for the unsymmetric convention");
        // ln_gamma takes kelvin, unlike ln_activity_coefficients, which the other routines call
        // with t as given.
        const double tk = props::to_kelvin(t);
        std::vector<double> lng(x.size()), lng_inf(x.size());
        props::ln_gamma(set, tk, x, lng);
        // With all solutes at zero together, this is infinite dilution in the mixed solvent, not
        // in one chosen component.
        props::ln_gamma(set, tk, solvent, lng_inf);
        // A solute with logarithms 1.2 and 1.5 gets exp(-0.3), about 0.74. Its coefficient tends
        // to 1 as the solutes vanish, while a solvent keeps its ordinary coefficient.
        for (std::size_t i = 0; i < x.size(); ++i)
            c.set(0, i, std::exp(solute[i] ? lng[i] - lng_inf[i] : lng[i]));
    }};

// The start of the unsymmetric convention: X over the active components, T, P, a vector with one
// slot per named solute and the solutes' names -> the solvent's mole fraction (that of the
// components not named). Writes back X normalised and, into the slot of each solute, its
// infinite-dilution activity coefficient in the solvent of X. Blank names are passed over.
const routine::Routine kUnsymmetricActivityInit{
    {{kVector, kScalar, kScalar, kVector, kTexts}, {0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        // The composition comes first in this routine, so T and P are inputs 1 and 2 and not 0 and
        // 1.
        const double t = c.real(1), p = c.real(2);
        const std::vector<double> x = c.composition(0, set);
        check_state(set, t, p, x);
        const std::vector<std::string> names = c.texts(4);
        // Slot k of input 3 belongs to name k, and blank names keep their slot, so the counts must
        // agree before anything is written by index.
        if (c.count(3) != names.size())
            throw routine::Failure("the solutes' coefficients and names differ in number");
        std::vector<double> solvent = x;
        for (const std::string& name : names) {
            if (name.empty()) continue;
            const auto i = set.index_of(name);
            if (!i) throw routine::Failure("solute \"" + name + "\" is not in the component list");
            solvent[*i] = 0.0;
        }
        // X need not sum to 1 here; both sums are kept because the final fraction is their ratio.
        const double total = std::accumulate(x.begin(), x.end(), 0.0);
        const double solvent_total = std::accumulate(solvent.begin(), solvent.end(), 0.0);
        if (!(total > 0.0) || !(solvent_total > 0.0))
            throw routine::Failure("the liquid holds no solvent for the unsymmetric convention");
        std::vector<double> lng_inf(x.size());
        props::ln_gamma(set, props::to_kelvin(t), solvent, lng_inf);
        // Inputs are written only after the checks and the model call above have passed. The index
        // is dereferenced without a test because the first loop has already found every name that
        // is not blank; the slot of a blank name is left untouched.
        for (std::size_t k = 0; k < names.size(); ++k)
            if (!names[k].empty()) c.set_input(3, k, std::exp(lng_inf[*set.index_of(names[k])]));
        // x is a local copy, so overwriting the input does not disturb the remaining quotients.
        for (std::size_t i = 0; i < x.size(); ++i) c.set_input(0, i, x[i] / total);
        // For X = {2, 1, 1} with the third component a solute, the written X is {0.5, 0.25, 0.25}
        // and this result is 3 / 4 = 0.75.
        c.set(0, 0, solvent_total / total);
    }};

// T and a composition -> the pressure at which the liquid of that composition starts to boil.
routine::Routine bubble_pressure(std::optional<props::LiquidSplit> three_phase) {
    // The optional is captured by value and selects the flash at each call: empty means one
    // liquid, otherwise it says how the second liquid is treated.
    return {{{kScalar, kVector}, {0}}, [three_phase](routine::Call& c) {
                const ComponentSet set = c.components();
                const double t = c.real(0);
                const std::vector<double> z = c.composition(1, set);
                if (three_phase) {
                    // The 0.0 is the vapour fraction: with T fixed and no vapour yet formed, the
                    // pressure the flash solves for is the bubble pressure.
                    const auto s = props::flash3_tv(set, t, 0.0, z, *three_phase);
                    if (!s) throw routine::Failure(s.message());
                    c.set(0, 0, s->p);
                } else {
                    const auto s = props::flash_tv(set, t, 0.0, z);
                    if (!s) throw routine::Failure(s.message());
                    c.set(0, 0, s->p);
                }
            }};
}

// T -> the vapour pressure of each active component.
const routine::Routine kVapourPressures{
    {{kScalar}, {1}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const double t = c.real(0);
        // Only T comes from the caller; the pressure of 1.0 and the composition of ones just
        // complete the state that the check expects.
        check_state(set, t, 1.0, std::vector<double>(set.size(), 1.0));
        c.set(0, props::exponential(props::ln_vapour_pressures(set, t)).value);
    }};

const routine::Routine kVapourFugacity = phase_vector(vapour_fugacity);
const routine::Routine kLiquidFugacity = phase_vector(liquid_fugacity);
const routine::Routine kActivity = phase_vector(activity);
const routine::Routine kBubblePressure = bubble_pressure(std::nullopt);
const routine::Routine kThreePhaseBubblePressure =
    bubble_pressure(props::LiquidSplit{props::SecondLiquid::Density, {}});
// Same flash as the line above, but with the second liquid taken as free water.
const routine::Routine kFreeWaterBubblePressure =
    bubble_pressure(props::LiquidSplit{props::SecondLiquid::FreeWater, {}});

} // namespace

// The constants have internal linkage, so these accessors are how other source files reach them.
// The references stay valid until the program ends, since the objects have static storage.
const routine::Routine& vapour_liquid_k_values() {
    return kKValues;
}
const routine::Routine& liquid_liquid_k_values() {
    return kLiquidLiquidKValues;
}
const routine::Routine& water_k_values() {
    return kWaterKValues;
}
const routine::Routine& liquid_water_k_value() {
    return kLiquidWaterKValue;
}
const routine::Routine& vapour_fugacity_coefficients() {
    return kVapourFugacity;
}
const routine::Routine& liquid_fugacity_coefficients() {
    return kLiquidFugacity;
}

} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpid0kx, wyl::kKValues);
RK_DEFINE_ROUTINE(TX55IF_gpidkll, wyl::kLiquidLiquidKValues);
RK_DEFINE_ROUTINE(TX55IF_gpikvw, wyl::kWaterKValues);
RK_DEFINE_ROUTINE(TX55IF_gpiklw, wyl::kLiquidWaterKValue);
RK_DEFINE_ROUTINE(TX55IF_gpidvfu, wyl::kVapourFugacity);
RK_DEFINE_ROUTINE(TX55IF_gpidlfu, wyl::kLiquidFugacity);
RK_DEFINE_ROUTINE(TX55IF_gpilax, wyl::kActivity);
RK_DEFINE_ROUTINE(TX55IF_gpiluax, wyl::kUnsymmetricActivity);
RK_DEFINE_ROUTINE(TX55IF_gpiluaxini, wyl::kUnsymmetricActivityInit);
RK_DEFINE_ROUTINE(TX55IF_gpi0px, wyl::kBubblePressure);
RK_DEFINE_ROUTINE(TX55IF_gpi3px, wyl::kThreePhaseBubblePressure);
RK_DEFINE_ROUTINE(TX55IF_gpiwpx, wyl::kFreeWaterBubblePressure);
RK_DEFINE_ROUTINE(TX55IF_gpizp0, wyl::kVapourPressures);
