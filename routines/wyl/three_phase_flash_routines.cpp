// Vapour-liquid-liquid flashes by any pair of T, P, H and VF, with a free-water or a rigorous
// second liquid, the latter told from the first by density or by key components.
#include "flash_outputs.h"

#include "props/routine_support/failure.h"
#include "props/routine_support/options.h"

namespace wyl {
namespace {

using props::ComponentSet;
using props::LiquidSplit;
using props::Result;
using props::SecondLiquid;
using props::ThreePhaseState;

// The rigour option (input 3): "DECANT" decants free water, "FULL" splits the liquids
// rigorously; then the identification method (input 4) and the key components (input 5, blank
// elements passed over), when the routine has them.
LiquidSplit liquid_split(const routine::Call& c, const ComponentSet& set, bool key_components) {
    const std::string rigour = c.text(3);
    if (routine::same_text(rigour, "DECANT")) return {SecondLiquid::FreeWater, {}};
    if (!routine::same_text(rigour, "FULL"))
        throw routine::Failure("rigour option \"" + rigour + "\" is neither DECANT nor FULL");
    if (!key_components) return {SecondLiquid::Density, {}};
    return routine::liquid_identification(c.text(4), c.texts(5), set);
}

// The two given quantities, the feed and the options -> the outputs in the routine's order.
routine::Routine three_phase_flash(Spec spec, bool key_components, std::vector<Item> outputs) {
    std::vector<routine::Input> inputs{kScalar, kScalar, kVector, kText};
    if (key_components) inputs.insert(inputs.end(), {kText, kTexts});
    return {flash_shape(inputs, outputs), [spec, key_components, outputs](routine::Call& c) {
                const ComponentSet set = c.components();
                const double a = c.real(0), b = c.real(1);
                const std::vector<double> z = c.composition(2, set);
                const LiquidSplit split = liquid_split(c, set, key_components);
                const auto t_guess = preset_guess(c, outputs, Item::T);
                const auto p_guess = preset_guess(c, outputs, Item::P);
                const Result<ThreePhaseState> s = [&] {
                    switch (spec) {
                    case Spec::TP:
                        return props::flash3_tp(set, a, b, z, split);
                    case Spec::PH:
                        return props::flash3_ph(set, a, b, z, split, t_guess);
                    case Spec::PV:
                        return props::flash3_pv(set, a, b, z, split, t_guess);
                    case Spec::TV:
                        return props::flash3_tv(set, a, b, z, split, p_guess);
                    case Spec::TH:
                        break;
                    }
                    return props::flash3_th(set, a, b, z, split, p_guess);
                }();
                if (!s) throw routine::Failure(s.message());
                write_flash(c, outputs, *s);
            }};
}

using enum Item;
const std::vector<Item> kByTP{Y, X1, X2, VF, LF2, HV, HL1, HL2};
const std::vector<Item> kByPH{T, VF, Y, X1, X2, LF2, HV, HL1, HL2};
const std::vector<Item> kByPV{T, Y, X1, X2, LF2, HV, HL1, HL2};
const std::vector<Item> kByTV{P, Y, X1, X2, LF2, HV, HL1, HL2};
const std::vector<Item> kByTH{P, VF, Y, X1, X2, LF2, HV, HL1, HL2};

const routine::Routine kFlashTP = three_phase_flash(Spec::TP, false, kByTP);
const routine::Routine kFlashPH = three_phase_flash(Spec::PH, false, kByPH);
const routine::Routine kFlashPV = three_phase_flash(Spec::PV, false, kByPV);
const routine::Routine kFlashTV = three_phase_flash(Spec::TV, false, kByTV);
const routine::Routine kFlashTH = three_phase_flash(Spec::TH, false, kByTH);
const routine::Routine kKeyFlashTP = three_phase_flash(Spec::TP, true, kByTP);
const routine::Routine kKeyFlashPH = three_phase_flash(Spec::PH, true, kByPH);
const routine::Routine kKeyFlashPV = three_phase_flash(Spec::PV, true, kByPV);
const routine::Routine kKeyFlashTV = three_phase_flash(Spec::TV, true, kByTV);
const routine::Routine kKeyFlashTH = three_phase_flash(Spec::TH, true, kByTH);

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpi3fh, wyl::kFlashTP);
RK_DEFINE_ROUTINE(TX55IF_gpi3ph, wyl::kFlashPH);
RK_DEFINE_ROUTINE(TX55IF_gpi3pv, wyl::kFlashPV);
RK_DEFINE_ROUTINE(TX55IF_gpi3tv, wyl::kFlashTV);
RK_DEFINE_ROUTINE(TX55IF_gpi3th, wyl::kFlashTH);
RK_DEFINE_ROUTINE(TX55IF_gpi3fhkc, wyl::kKeyFlashTP);
RK_DEFINE_ROUTINE(TX55IF_gpi3phkc, wyl::kKeyFlashPH);
RK_DEFINE_ROUTINE(TX55IF_gpi3pvkc, wyl::kKeyFlashPV);
RK_DEFINE_ROUTINE(TX55IF_gpi3tvkc, wyl::kKeyFlashTV);
RK_DEFINE_ROUTINE(TX55IF_gpi3thkc, wyl::kKeyFlashTH);
