// Molar and mass densities of the vapour, the liquid and the free water.
#include "phase_adapters.h"

namespace wyl {
namespace {

using props::ComponentSet;
using props::ScalarProperty;

// Keeps the parameter list of the props density functions, so that phase_scalar can wrap it in the
// same way.
ScalarProperty vapour_mass_density(const ComponentSet& set, double t, double p,
                                   std::span<const double> y) {
    // The same y must go into both calls, since the conversion multiplies by the mean molar mass
    // of that composition: a molar density of 2 at a mean molar mass of 18 gives a mass density of
    // 36.
    return props::mass_density(set, props::vapour_molar_density(set, t, p, y), y);
}

ScalarProperty liquid_mass_density(const ComponentSet& set, double t, double p,
                                   std::span<const double> x) {
    return props::mass_density(set, props::liquid_molar_density(set, t, p, x), x);
}

const routine::Routine kVapourMolarDensity = phase_scalar(props::vapour_molar_density);
const routine::Routine kLiquidMolarDensity = phase_scalar(props::liquid_molar_density);
// Free water is treated as a liquid, so it shares the liquid density function.
const routine::Routine kWaterMolarDensity = free_water_scalar(props::liquid_molar_density);
const routine::Routine kVapourMassDensity = phase_scalar(vapour_mass_density);
const routine::Routine kLiquidMassDensity = phase_scalar(liquid_mass_density);

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpidvmx, wyl::kVapourMolarDensity);
RK_DEFINE_ROUTINE(TX55IF_gpidlmx, wyl::kLiquidMolarDensity);
RK_DEFINE_ROUTINE(TX55IF_gpidlmw, wyl::kWaterMolarDensity);
RK_DEFINE_ROUTINE(TX55IF_gpidvdx, wyl::kVapourMassDensity);
RK_DEFINE_ROUTINE(TX55IF_gpidldx, wyl::kLiquidMassDensity);
