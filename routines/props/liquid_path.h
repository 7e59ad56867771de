#pragma once

#include "props/component_set.h"

#include <functional>
#include <optional>
#include <vector>

// The two-phase states of one liquid at a fixed pressure: closed from a state near them, and
// followed along the vapour fraction.
namespace props::flash {

// A two-phase state of the normalised feed: temperature (C), vapour fraction and liquid.
struct LiquidState {
    double t = 0.0, vf = 0.0;
    std::vector<double> x;
};

// What fixes a two-phase state at a given pressure beside the feed: its temperature (C), its
// vapour fraction or its molar enthalpy (GJ/kmol).
struct Fixed {
    enum class Kind { kTemperature, kVapourFraction, kEnthalpy } kind;
    double value;
};

// The state at p that meets `fixed`, closed by Newton's method on ln x, T and the vapour
// fraction from `from`, so that it keeps to the liquid it starts on whether or not successive
// substitution would converge to that liquid. None where the iteration does not converge.
std::optional<LiquidState> close_liquid(const ComponentSet& set, double p,
                                        const std::vector<double>& z, const LiquidState& from,
                                        Fixed fixed);

// Whether to stop at the state `after`, reached by a step from `before`.
using StopAt = std::function<bool(const LiquidState& before, const LiquidState& after)>;

// The state of vapour fraction vf at p reached from `from` by small steps in the vapour
// fraction, each closed as close_liquid closes it, or the first state on the way that `stop`
// stops at. A feed whose one liquid would split into two meets some vapour fractions only on such
// a liquid. None where the states turn back in the vapour fraction short of vf.
std::optional<LiquidState> follow_liquid(const ComponentSet& set, double p,
                                         const std::vector<double>& z, const LiquidState& from,
                                         double vf, const StopAt& stop = {});

} // namespace props::flash
