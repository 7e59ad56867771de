#pragma once

#include "props/component_set.h"

#include <optional>
#include <vector>

// The two-phase states of one liquid at a fixed pressure, followed along the vapour fraction.
namespace props::flash {

// A two-phase state of the normalised feed: temperature (C), vapour fraction and liquid.
struct LiquidState {
    double t = 0.0, vf = 0.0;
    std::vector<double> x;
};

// The state of vapour fraction vf at p reached from `from` by small steps in the vapour
// fraction, each closed by Newton's method on ln x and T, so that it keeps to the liquid it
// starts on whether or not successive substitution would converge to that liquid. A feed whose
// one liquid would split into two meets some vapour fractions only on such a liquid. None where
// the states turn back in the vapour fraction short of vf.
std::optional<LiquidState> follow_liquid(const ComponentSet& set, double p,
                                         const std::vector<double>& z, const LiquidState& from,
                                         double vf);

} // namespace props::flash
