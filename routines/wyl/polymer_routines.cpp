// The polymer forms of the flashes, caloric properties, densities, K-values, fugacity
// coefficients, log ratios, liquid transport properties and the vapour-liquid relation.
#include "equilibrium_routines.h"
#include "flash_outputs.h"
#include "polymer_attributes.h"

#include "props/gibbs_energy.h"
#include "props/heat_capacity.h"
#include "props/routine_support/failure.h"
#include "props/transport.h"
#include "props/units.h"

#include <cmath>

namespace wyl {
namespace {

using props::ComponentSet;

// T, P and the phase -> ln of the phase's mixture fugacity coefficient, sum x_i ln phi_i, and ln
// of its compressibility factor P / (rho R T): both 0 for the ideal-gas vapour.
routine::Routine log_ratios(props::VectorProperty (*ln_phi)(const ComponentSet&, double, double,
                                                            std::span<const double>),
                            ScalarFn molar_density) {
    // Both functions must describe the same phase, since the density gives the compressibility
    // factor that goes with the fugacity coefficients. The two results are set without
    // derivatives.
    return {{{kScalar, kScalar, kVector}, {0, 0}}, [ln_phi, molar_density](routine::Call& c) {
                const ComponentSet set = c.components();
                const double t = c.real(0), p = c.real(1);
                const std::vector<double> x = c.composition(2, set);
                check_state(set, t, p, x);
                const std::vector<double> lp = ln_phi(set, t, p, x).value;
                double sum = 0.0, total = 0.0;
                for (std::size_t i = 0; i < x.size(); ++i) {
                    sum += x[i] * lp[i];
                    total += x[i];
                }
                // Written as a negation so that a NaN total fails too; a zero total would leave
                // the division below without meaning.
                if (!(total > 0.0)) throw routine::Failure("the phase has no moles");
                const double rho = molar_density(set, t, p, x).value;
                // Dividing by the total weights the terms by normalised fractions: x = {2, 2} with
                // ln phi = {0.1, 0.3} gives 0.8 / 4 = 0.2.
                c.set(0, 0, sum / total);
                // The pressure goes from bar to pascal and the temperature to kelvin to match a
                // gas constant in joules, so that the argument of the logarithm has no units.
                c.set(1, 0,
                      std::log(p * props::kPascalPerBar /
                               (rho * props::kGasConstantJ * props::to_kelvin(t))));
            }};
}

// Y, X, EFF, the lock value, T, P and the valid phases -> the vaporisation-efficiency relation of
// each component, zero when y_i = EFF_i (1 + LOCK) K_i(T, P, x) x_i. The relation is the same for
// every valid-phases option: the flash model decides where it applies.
const routine::Routine kVaporisationRelation{
    {{kVector, kVector, kVector, kScalar, kScalar, kScalar, kText}, {1}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const double lock = c.real(3), t = c.real(4), p = c.real(5);
        const std::vector<double> y = c.composition(0, set), x = c.composition(1, set),
                                  eff = c.composition(2, set);
        // The state is checked at the liquid composition x because the K-values are evaluated
        // there; y enters only in the relation itself.
        check_state(set, t, p, x);
        // The property function gives ln K, so its values are exponentiated before use.
        const std::vector<double> k = props::exponential(props::ln_k_values(set, t, p, x)).value;
        c.expect_output_count(0, set.size());
        // The result is a residual: y = 0.5, EFF = 1, LOCK = 0, K = 2 and x = 0.2 give 0.5 - 0.4 =
        // 0.1, and y = 0.4 would give 0.
        for (std::size_t i = 0; i < set.size(); ++i)
            c.set(0, i, y[i] - eff[i] * (1.0 + lock) * k[i] * x[i]);
    }};

using enum Item;
// The item order is that of the ordinary TP flash. The attributes become inputs 3 to 5, behind the
// two given quantities and the feed, whose numbers stay 0 to 2.
const routine::Routine kFlashTP =
    with_polymer_attributes(two_phase_flash(Spec::TP, {Y, X1, VF, HV, HL1}));
const routine::Routine kFlashPH =
    with_polymer_attributes(two_phase_flash(Spec::PH, {T, VF, Y, X1, HV, HL1}));
// VF is a given quantity here, so it is not among the outputs; the same holds for the TV flash
// below.
const routine::Routine kFlashPV =
    with_polymer_attributes(two_phase_flash(Spec::PV, {T, Y, X1, HV, HL1}));
const routine::Routine kFlashTV =
    with_polymer_attributes(two_phase_flash(Spec::TV, {P, Y, X1, HV, HL1}));

// The split is fixed to Density and takes nothing from the call, so the routine needs no option
// inputs: its inputs are the two given quantities and the feed, then the attributes.
routine::Routine density_split_flash(Spec spec, std::vector<Item> outputs) {
    return with_polymer_attributes(three_phase_flash(
        spec, {kScalar, kScalar, kVector},
        [](const routine::Call&, const ComponentSet&) {
            return props::LiquidSplit{props::SecondLiquid::Density, {}};
        },
        std::move(outputs)));
}

const routine::Routine kFlash3TP =
    density_split_flash(Spec::TP, {Y, X1, X2, VF, LF2, HV, HL1, HL2});
const routine::Routine kFlash3PH =
    density_split_flash(Spec::PH, {T, VF, Y, X1, X2, LF2, HV, HL1, HL2});
// The vapour fraction is given, but LF2 is still a result, so it stays in the list while VF does
// not.
const routine::Routine kFlash3PV = density_split_flash(Spec::PV, {T, Y, X1, X2, LF2, HV, HL1, HL2});
const routine::Routine kFlash3TV = density_split_flash(Spec::TV, {P, Y, X1, X2, LF2, HV, HL1, HL2});

// A phase_scalar routine has three inputs, so the default position 3 puts the attributes at the
// end. Its body sets derivatives by T, P and the mole fractions; none is set for the attributes.
const routine::Routine kVapourEnthalpy =
    with_polymer_attributes(phase_scalar(props::vapour_enthalpy));
const routine::Routine kLiquidEnthalpy =
    with_polymer_attributes(phase_scalar(props::liquid_enthalpy));
const routine::Routine kLiquidEntropy =
    with_polymer_attributes(phase_scalar(props::liquid_entropy));
const routine::Routine kLiquidCp =
    with_polymer_attributes(phase_scalar(props::liquid_heat_capacity));
const routine::Routine kVapourDensity =
    with_polymer_attributes(phase_scalar(props::vapour_molar_density));
const routine::Routine kLiquidDensity =
    with_polymer_attributes(phase_scalar(props::liquid_molar_density));
const routine::Routine kLiquidViscosity =
    with_polymer_attributes(phase_scalar(props::liquid_viscosity));
const routine::Routine kLiquidConductivity =
    with_polymer_attributes(phase_scalar(props::liquid_thermal_conductivity));
// The fugacity and density functions are paired by phase; mixing a liquid one with a vapour one
// would still compile.
const routine::Routine kLiquidLogRatios = with_polymer_attributes(
    log_ratios(props::liquid_ln_fugacity_coefficients, props::liquid_molar_density));
const routine::Routine kVapourLogRatios = with_polymer_attributes(
    log_ratios(props::vapour_ln_fugacity_coefficients, props::vapour_molar_density));

// Position 6 puts the attributes between P, input 5, and the valid-phases text, which moves from
// input 6 to 9. The ordinary relation is copied here, so it must stay defined above this line.
const routine::Routine kPolymerVaporisationRelation =
    with_polymer_attributes(kVaporisationRelation, 6);

} // namespace

// The forms of routines defined elsewhere in the library, made at their first call.
const routine::Routine& polymer_k_values() {
    // A function-local static is built once, at the first call, and not while the library loads,
    // when the routine it copies from another source file might not be constructed yet. The
    // returned reference stays good for later calls.
    static const routine::Routine r = with_polymer_attributes(vapour_liquid_k_values());
    return r;
}
const routine::Routine& polymer_liquid_liquid_k_values() {
    static const routine::Routine r = with_polymer_attributes(liquid_liquid_k_values());
    return r;
}
const routine::Routine& polymer_water_k_values() {
    static const routine::Routine r = with_polymer_attributes(water_k_values());
    return r;
}
// The default position 3 requires the wrapped routine to have at least three inputs, since the
// attributes are inserted at that offset.
const routine::Routine& polymer_liquid_water_k_value() {
    static const routine::Routine r = with_polymer_attributes(liquid_water_k_value());
    return r;
}
const routine::Routine& polymer_vapour_fugacity() {
    static const routine::Routine r = with_polymer_attributes(vapour_fugacity_coefficients());
    return r;
}
const routine::Routine& polymer_liquid_fugacity() {
    static const routine::Routine r = with_polymer_attributes(liquid_fugacity_coefficients());
    return r;
}

} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpipfl2, wyl::kFlashTP);
RK_DEFINE_ROUTINE(TX55IF_gpip2ph, wyl::kFlashPH);
RK_DEFINE_ROUTINE(TX55IF_gpip2pv, wyl::kFlashPV);
RK_DEFINE_ROUTINE(TX55IF_gpip2tv, wyl::kFlashTV);
RK_DEFINE_ROUTINE(TX55IF_gpipfl3, wyl::kFlash3TP);
RK_DEFINE_ROUTINE(TX55IF_gpip3ph, wyl::kFlash3PH);
RK_DEFINE_ROUTINE(TX55IF_gpip3pv, wyl::kFlash3PV);
RK_DEFINE_ROUTINE(TX55IF_gpip3tv, wyl::kFlash3TV);
RK_DEFINE_ROUTINE(TX55IF_gpipenthv, wyl::kVapourEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gpipenth, wyl::kLiquidEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gpipent, wyl::kLiquidEntropy);
RK_DEFINE_ROUTINE(TX55IF_gpipcp, wyl::kLiquidCp);
RK_DEFINE_ROUTINE(TX55IF_gpipdenv, wyl::kVapourDensity);
RK_DEFINE_ROUTINE(TX55IF_gpipden, wyl::kLiquidDensity);
RK_DEFINE_ROUTINE(TX55IF_gpipvisc, wyl::kLiquidViscosity);
RK_DEFINE_ROUTINE(TX55IF_GPIPLKX, wyl::kLiquidConductivity);
RK_DEFINE_ROUTINE(TX55IF_gpiplrl, wyl::kLiquidLogRatios);
RK_DEFINE_ROUTINE(TX55IF_gpiplrv, wyl::kVapourLogRatios);
// From here to the liquid fugacity routine the argument is a function call, not a constant:
// evaluating it is what builds the routine, so it must not happen before the library has been
// initialised.
RK_DEFINE_ROUTINE(TX55IF_gpipkvl, wyl::polymer_k_values());
RK_DEFINE_ROUTINE(TX55IF_gpipkll, wyl::polymer_liquid_liquid_k_values());
RK_DEFINE_ROUTINE(TX55IF_gpipkvw, wyl::polymer_water_k_values());
RK_DEFINE_ROUTINE(TX55IF_gpipklw, wyl::polymer_liquid_water_k_value());
RK_DEFINE_ROUTINE(TX55IF_gpipfuv, wyl::polymer_vapour_fugacity());
RK_DEFINE_ROUTINE(TX55IF_gpipful, wyl::polymer_liquid_fugacity());
RK_DEFINE_ROUTINE(TX55IF_spykxp, wyl::kPolymerVaporisationRelation);
