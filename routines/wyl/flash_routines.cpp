// Two-phase flashes by any pair of T, P, H and VF, and the bubble and dew points.
#include "flash_outputs.h"

#include "props/routine_support/failure.h"

namespace wyl {

// The list is captured by value because the routine outlives this call; it shapes the outputs here
// and steers their reading and writing inside the body.
routine::Routine two_phase_flash(Spec spec, std::vector<Item> outputs) {
    return {flash_shape({kScalar, kScalar, kVector}, outputs), [spec, outputs](routine::Call& c) {
                const props::ComponentSet set = c.components();
                // The spec's letters give the order: for PH, a is the pressure and b the enthalpy;
                // for TV, a is the temperature and b the vapour fraction.
                const double a = c.real(0), b = c.real(1);
                const std::vector<double> z = c.composition(2, set);
                // The presets lie in the outputs, so they are read before write_flash replaces
                // them. An item that is not an output gives no guess: PH can have one for T, TV
                // one for P, TP neither.
                const auto t_guess = preset_guess(c, outputs, Item::T);
                const auto p_guess = preset_guess(c, outputs, Item::P);
                const props::Result<props::TwoPhaseState> s = [&] {
                    switch (spec) {
                    case Spec::TP:
                        return props::flash_tp(set, a, b, z, preset_state(c, outputs, z.size(), a));
                    case Spec::PH:
                        // The temperature is unknown here, so a preset state is passed only when a
                        // T guess says where to place it; TP places it at its given temperature.
                        return props::flash_ph(
                            set, a, b, z, t_guess,
                            t_guess ? preset_state(c, outputs, z.size(), *t_guess) : std::nullopt);
                    case Spec::PV:
                        return props::flash_pv(set, a, b, z, t_guess);
                    case Spec::TV:
                        return props::flash_tv(set, a, b, z, p_guess);
                    case Spec::TH:
                        // Leaves the switch for the return below it, so that the lambda ends in a
                        // return for this spec too.
                        break;
                    }
                    return props::flash_th(set, a, b, z, p_guess);
                }();
                // Thrown before write_flash, so a failed flash sets no output.
                if (!s) throw routine::Failure(s.message());
                write_flash(c, outputs, *s);
            }};
}

namespace {

using props::ComponentSet;
using props::Result;
using props::TwoPhaseState;

// P and the feed -> the temperature at which the given vapour fraction forms (0: the bubble
// point, 1: the dew point).
routine::Routine saturation_temperature(double vf) {
    return {{{kScalar, kVector}, {0}}, [vf](routine::Call& c) {
                const ComponentSet set = c.components();
                const std::vector<double> z = c.composition(1, set);
                // Unlike the PV flash, this passes no temperature guess, and of the resulting
                // state only the temperature is returned.
                const Result<TwoPhaseState> s = props::flash_pv(set, c.real(0), vf, z);
                if (!s) throw routine::Failure(s.message());
                c.set(0, 0, s->t);
            }};
}

using enum Item;
const routine::Routine kFlashTP = two_phase_flash(Spec::TP, {Y, X1, VF, HV, HL1});
const routine::Routine kFlashPH = two_phase_flash(Spec::PH, {T, VF, Y, X1, HV, HL1});
const routine::Routine kFlashPV = two_phase_flash(Spec::PV, {T, Y, X1, HV, HL1});
const routine::Routine kFlashTV = two_phase_flash(Spec::TV, {P, Y, X1, HV, HL1});
const routine::Routine kFlashTH = two_phase_flash(Spec::TH, {P, VF, Y, X1, HV, HL1});
const routine::Routine kBubbleTemperature = saturation_temperature(0.0);
const routine::Routine kDewTemperature = saturation_temperature(1.0);

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpi2fe, wyl::kFlashTP);
RK_DEFINE_ROUTINE(TX55IF_gpi2ph, wyl::kFlashPH);
RK_DEFINE_ROUTINE(TX55IF_gpi2pv, wyl::kFlashPV);
RK_DEFINE_ROUTINE(TX55IF_gpi2tv, wyl::kFlashTV);
RK_DEFINE_ROUTINE(TX55IF_gpi2th, wyl::kFlashTH);
RK_DEFINE_ROUTINE(TX55IF_gpibtx, wyl::kBubbleTemperature);
RK_DEFINE_ROUTINE(TX55IF_gpidtx, wyl::kDewTemperature);
