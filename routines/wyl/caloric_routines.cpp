// Enthalpies, entropies, Gibbs energies and heat capacities of the vapour, the liquid and the
// free water, and of the equilibrium mixture.
#include "phase_adapters.h"

#include "props/gibbs_energy.h"
#include "props/heat_capacity.h"
#include "props/routine_support/failure.h"
#include "props/two_phase_flash.h"

namespace wyl {
namespace {

using props::ComponentSet;

// The two-phase equilibrium mixture at T and P: phase-fraction-weighted vapour and liquid values.
routine::Routine equilibrium_mixture(ScalarFn vapour_fn, ScalarFn liquid_fn) {
    // The lambda captures both function pointers by value, so the returned routine stays usable
    // after this factory has returned. One body serves every property whose mixture value is the
    // phase-fraction-weighted sum.
    return {{{kScalar, kScalar, kVector}, {0}}, [vapour_fn, liquid_fn](routine::Call& c) {
                const ComponentSet set = c.components();
                const double t = c.real(0), p = c.real(1);
                const std::vector<double> z = c.composition(2, set);
                const props::Result<props::TwoPhaseState> s = props::flash_tp(set, t, p, z);
                // A failed flash gives no phase split to weight, so it ends the call here, before
                // s is dereferenced.
                if (!s) throw routine::Failure(s.message());
                // With vf = 0.25, a vapour value of 40 and a liquid value of 10, the mixture gets
                // 0.25 * 40 + 0.75 * 10 = 17.5. Both phase functions run even when vf is 0 or 1,
                // so the flash's x and y must both be usable then.
                c.set(0, 0,
                      s->vf * vapour_fn(set, t, p, s->y).value +
                          (1.0 - s->vf) * liquid_fn(set, t, p, s->x).value);
            }};
}

// T and a composition -> one ideal-gas Gibbs energy per component at 1 bar; the composition only
// sizes the call.
const routine::Routine kIdealGasGibbs{{{kScalar, kVector}, {1}}, [](routine::Call& c) {
                                          const ComponentSet set = c.components();
                                          const double t = c.real(0);
                                          c.composition(1, set);
                                          // The check needs a full state, but the caller gives
                                          // only T: 1.0 is the standard pressure and the vector of
                                          // ones fills the composition's place, so T is the only
                                          // caller's value tested.
                                          check_state(set, t, 1.0,
                                                      std::vector<double>(set.size(), 1.0));
                                          c.set(0, props::ideal_gas_gibbs_energies(set, t).value);
                                      }};

const routine::Routine kVapourEnthalpy = phase_scalar(props::vapour_enthalpy);
const routine::Routine kLiquidEnthalpy = phase_scalar(props::liquid_enthalpy);
// Free water uses the same liquid function as the line above; only the adapter differs.
const routine::Routine kWaterEnthalpy = free_water_scalar(props::liquid_enthalpy);
const routine::Routine kVapourEntropy = phase_scalar(props::vapour_entropy);
const routine::Routine kLiquidEntropy = phase_scalar(props::liquid_entropy);
const routine::Routine kWaterEntropy = free_water_scalar(props::liquid_entropy);
const routine::Routine kVapourGibbs = phase_scalar(props::vapour_gibbs_energy);
const routine::Routine kLiquidGibbs = phase_scalar(props::liquid_gibbs_energy);
const routine::Routine kVapourCp = phase_scalar(props::vapour_heat_capacity);
const routine::Routine kLiquidCp = phase_scalar(props::liquid_heat_capacity);
const routine::Routine kVapourCv = phase_scalar(props::vapour_heat_capacity_cv);
const routine::Routine kLiquidCv = phase_scalar(props::liquid_heat_capacity_cv);
// The vapour function comes first. Both parameters have the same type, so a swapped pair would
// still compile and would weight the liquid by vf.
const routine::Routine kMixtureEnthalpy =
    equilibrium_mixture(props::vapour_enthalpy, props::liquid_enthalpy);
// No mixing term is added between the phases: they are separate, so their entropies simply add.
const routine::Routine kMixtureEntropy =
    equilibrium_mixture(props::vapour_entropy, props::liquid_entropy);

} // namespace
} // namespace wyl

// These definitions stand outside both namespaces, hence the wyl:: prefix; the constants in the
// unnamed namespace can be reached only from this source file.
RK_DEFINE_ROUTINE(TX55IF_gpidvhx, wyl::kVapourEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gpidlhx, wyl::kLiquidEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gpidlhw, wyl::kWaterEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gpidvsx, wyl::kVapourEntropy);
RK_DEFINE_ROUTINE(TX55IF_gpidlsx, wyl::kLiquidEntropy);
RK_DEFINE_ROUTINE(TX55IF_gpidlsw, wyl::kWaterEntropy);
RK_DEFINE_ROUTINE(TX55IF_gpidvgx, wyl::kVapourGibbs);
RK_DEFINE_ROUTINE(TX55IF_gpidlgx, wyl::kLiquidGibbs);
RK_DEFINE_ROUTINE(TX55IF_gpizgx_idlgas, wyl::kIdealGasGibbs);
RK_DEFINE_ROUTINE(TX55IF_gpidvcp, wyl::kVapourCp);
RK_DEFINE_ROUTINE(TX55IF_gpidlcp, wyl::kLiquidCp);
RK_DEFINE_ROUTINE(TX55IF_gpidvcv, wyl::kVapourCv);
RK_DEFINE_ROUTINE(TX55IF_gpidlcv, wyl::kLiquidCv);
RK_DEFINE_ROUTINE(TX55IF_gpi2ex, wyl::kMixtureEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gpi2sx, wyl::kMixtureEntropy);
