#pragma once

#include "phase_adapters.h"

#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"

#include <functional>
#include <optional>
#include <vector>

// What the flash routines share: the items their outputs are made of, in each routine's order,
// and the guesses the preset outputs give.
namespace wyl {

enum class Item { T, P, VF, LF2, Y, X1, X2, HV, HL1, HL2 };

// The two quantities a flash is given (besides the feed).
enum class Spec { TP, PH, PV, TV, TH };

// A flash's outputs in the routine's order; a two-phase routine's liquid is X1 and HL1.
routine::Shape flash_shape(std::vector<routine::Input> inputs, const std::vector<Item>& outputs);

void write_flash(routine::Call& c, const std::vector<Item>& outputs, const props::TwoPhaseState& s);
void write_flash(routine::Call& c, const std::vector<Item>& outputs,
                 const props::ThreePhaseState& s);

// The value preset in the output for the item, when the routine has that output and the value
// can start a search: a temperature within the flashes' range, a positive pressure.
std::optional<double> preset_guess(const routine::Call& c, const std::vector<Item>& outputs,
                                   Item item);

// The two-phase state preset in the outputs, its vapour fraction and both phases over n
// components, at temperature t, where the routine has those outputs: a flash keeps to its liquid
// where the feed has more than one state.
std::optional<props::TwoPhaseState>
preset_state(const routine::Call& c, const std::vector<Item>& outputs, std::size_t n, double t);

// The two given quantities (inputs 0 and 1) and the feed (input 2) -> a two-phase flash's outputs
// in the routine's order.
routine::Routine two_phase_flash(Spec spec, std::vector<Item> outputs);

// How a three-phase flash tells its second liquid, from the call's option inputs.
using SplitOption =
    std::function<props::LiquidSplit(const routine::Call&, const props::ComponentSet&)>;

// The two given quantities, the feed and the option inputs -> a three-phase flash's outputs.
routine::Routine three_phase_flash(Spec spec, std::vector<routine::Input> inputs, SplitOption split,
                                   std::vector<Item> outputs);

} // namespace wyl
