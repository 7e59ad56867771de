#pragma once

#include "props/component_set.h"

#include <optional>
#include <span>
#include <vector>

// The pieces of the rigorous vapour-liquid-liquid flash.
namespace props::flash {

// Vapour and second-liquid fractions of the feed for fixed K_i = y_i / x1_i and
// R_i = x2_i / x1_i: the minimum over the simplex (all three fractions >= 0) of the convex
// Q = -sum z_i ln(1 + vf (K_i - 1) + lf2 (R_i - 1)), whose stationary point is the three-phase
// Rachford-Rice solution (M.L. Michelsen, Fluid Phase Equilib. 9 (1982) 21; the minimisation
// form after Michelsen, Fluid Phase Equilib. 98 (1994) 1). On an edge a phase is absent. The
// minimum is found to rounding as nested searches along each fraction, started from start, so
// that a phase is present wherever the objective falls into the triangle from its edge, however
// little (a vapour of 1e-8 of the feed a microkelvin above a bubble point).
struct Fractions {
    double vapour = 0.0, liquid2 = 0.0;
};
Fractions three_phase_fractions(std::span<const double> z, std::span<const double> k,
                                std::span<const double> r, Fractions start);

// Tangent-plane stability of the liquid x at t (C) against a second liquid (M.L. Michelsen,
// Fluid Phase Equilib. 9 (1982) 1), with trial phases started from each pure component: the
// trial liquid of lowest tangent-plane distance when that is negative, else nothing.
std::optional<std::vector<double>> unstable_liquid(const ComponentSet& set, double t,
                                                   std::span<const double> x);

} // namespace props::flash
