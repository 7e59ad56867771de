// Viscosities, thermal conductivities, diffusivities and surface tensions.
#include "phase_adapters.h"

#include "props/routine_support/failure.h"
#include "props/transport.h"

namespace wyl {
namespace {

using props::ComponentSet;

// T, P and a composition that only sizes the call -> the binary diffusivities, an n x n array.
routine::Routine binary_diffusivities(bool vapour) {
    return {{{kScalar, kScalar, kVector}, {2}}, [vapour](routine::Call& c) {
                const ComponentSet set = c.components();
                const double t = c.real(0), p = c.real(1);
                const std::vector<double> x = c.composition(2, set);
                check_state(set, t, p, x);
                c.set(0, vapour ? props::vapour_binary_diffusivities(set, t, p)
                                : props::liquid_binary_diffusivities(set, t));
            }};
}

// T, P, the liquid and the vapour -> the surface tension with the vapour's density: from
// Macleod-Sugden, sigma^1/4 is proportional to the density difference of the phases, so the
// liquid-only value is scaled by (1 - rho_V / rho_L)^4 (molar densities).
const routine::Routine kSurfaceTensionWithVapour{
    {{kScalar, kScalar, kVector, kVector}, {0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const double t = c.real(0), p = c.real(1);
        const std::vector<double> x = c.composition(2, set), y = c.composition(3, set);
        check_state(set, t, p, x);
        check_state(set, t, p, y);
        const double ratio = props::vapour_molar_density(set, t, p, y).value /
                             props::liquid_molar_density(set, t, p, x).value;
        if (!(ratio < 1.0)) throw routine::Failure("the vapour is as dense as the liquid");
        const double s = 1.0 - ratio;
        c.set(0, 0, props::liquid_surface_tension(set, t, p, x).value * s * s * s * s);
    }};

const routine::Routine kLiquidViscosity = phase_scalar(props::liquid_viscosity);
const routine::Routine kVapourViscosity = phase_scalar(props::vapour_viscosity);
const routine::Routine kLiquidConductivity = phase_scalar(props::liquid_thermal_conductivity);
const routine::Routine kVapourConductivity = phase_scalar(props::vapour_thermal_conductivity);
const routine::Routine kLiquidDiffusivities = phase_vector(props::liquid_diffusivities);
const routine::Routine kVapourDiffusivities = phase_vector(props::vapour_diffusivities);
const routine::Routine kSurfaceTension = phase_scalar(props::liquid_surface_tension);
const routine::Routine kLiquidBinaryDiffusivities = binary_diffusivities(false);
const routine::Routine kVapourBinaryDiffusivities = binary_diffusivities(true);

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpidlvx, wyl::kLiquidViscosity);
RK_DEFINE_ROUTINE(TX55IF_gpidvvx, wyl::kVapourViscosity);
RK_DEFINE_ROUTINE(TX55IF_gpidlkx, wyl::kLiquidConductivity);
RK_DEFINE_ROUTINE(TX55IF_gpidvkx, wyl::kVapourConductivity);
RK_DEFINE_ROUTINE(TX55IF_gpidldc, wyl::kLiquidDiffusivities);
RK_DEFINE_ROUTINE(TX55IF_gpidvdc, wyl::kVapourDiffusivities);
RK_DEFINE_ROUTINE(TX55IF_gpidltx, wyl::kSurfaceTension);
RK_DEFINE_ROUTINE(TX55IF_gpiltxy, wyl::kSurfaceTensionWithVapour);
RK_DEFINE_ROUTINE(TX55IF_gpDiffus_bin_liq, wyl::kLiquidBinaryDiffusivities);
RK_DEFINE_ROUTINE(TX55IF_gpDiffus_bin_vap, wyl::kVapourBinaryDiffusivities);
