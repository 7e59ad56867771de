// Vapour-liquid-liquid flashes by any pair of T, P, H and VF, with a free-water or a rigorous
// second liquid, the latter told from the first by density or by key components.
#include "flash_outputs.h"

#include "common/routine_args.h"
#include "props/routine_support/failure.h"
#include "props/routine_support/options.h"

namespace wyl {

routine::Routine three_phase_flash(Spec spec, std::vector<routine::Input> inputs, SplitOption split,
                                   std::vector<Item> outputs) {
    return {flash_shape(inputs, outputs), [spec, split, outputs](routine::Call& c) {
                const props::ComponentSet set = c.components();
                const double a = c.real(0), b = c.real(1);
                const std::vector<double> z = c.composition(2, set);
                const props::LiquidSplit how = split(c, set);
                const auto t_guess = preset_guess(c, outputs, Item::T);
                const auto p_guess = preset_guess(c, outputs, Item::P);
                const props::Result<props::ThreePhaseState> s = [&] {
                    switch (spec) {
                    case Spec::TP:
                        return props::flash3_tp(set, a, b, z, how);
                    case Spec::PH:
                        return props::flash3_ph(set, a, b, z, how, t_guess);
                    case Spec::PV:
                        return props::flash3_pv(set, a, b, z, how, t_guess);
                    case Spec::TV:
                        return props::flash3_tv(set, a, b, z, how, p_guess);
                    case Spec::TH:
                        break;
                    }
                    return props::flash3_th(set, a, b, z, how, p_guess);
                }();
                if (!s) throw routine::Failure(s.message());
                write_flash(c, outputs, *s);
            }};
}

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

// The rigour-option flashes: the option inputs are the rigour option, and the identification
// method and the key components when the routine has them.
routine::Routine rigour_flash(Spec spec, bool key_components, std::vector<Item> outputs) {
    std::vector<routine::Input> inputs{kScalar, kScalar, kVector, kText};
    if (key_components) inputs.insert(inputs.end(), {kText, kTexts});
    return three_phase_flash(
        spec, inputs,
        [key_components](const routine::Call& c, const ComponentSet& set) {
            return liquid_split(c, set, key_components);
        },
        std::move(outputs));
}

using enum Item;
const std::vector<Item> kByTP{Y, X1, X2, VF, LF2, HV, HL1, HL2};
const std::vector<Item> kByPH{T, VF, Y, X1, X2, LF2, HV, HL1, HL2};
const std::vector<Item> kByPV{T, Y, X1, X2, LF2, HV, HL1, HL2};
const std::vector<Item> kByTV{P, Y, X1, X2, LF2, HV, HL1, HL2};
const std::vector<Item> kByTH{P, VF, Y, X1, X2, LF2, HV, HL1, HL2};

const routine::Routine kFlashTP = rigour_flash(Spec::TP, false, kByTP);
const routine::Routine kFlashPH = rigour_flash(Spec::PH, false, kByPH);
const routine::Routine kFlashPV = rigour_flash(Spec::PV, false, kByPV);
const routine::Routine kFlashTV = rigour_flash(Spec::TV, false, kByTV);
const routine::Routine kFlashTH = rigour_flash(Spec::TH, false, kByTH);
const routine::Routine kKeyFlashTP = rigour_flash(Spec::TP, true, kByTP);
const routine::Routine kKeyFlashPH = rigour_flash(Spec::PH, true, kByPH);
const routine::Routine kKeyFlashPV = rigour_flash(Spec::PV, true, kByPV);
const routine::Routine kKeyFlashTV = rigour_flash(Spec::TV, true, kByTV);
const routine::Routine kKeyFlashTH = rigour_flash(Spec::TH, true, kByTH);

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
