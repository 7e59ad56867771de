#pragma once

#include "props/component_set.h"
#include "props/result.h"

#include <optional>
#include <span>
#include <vector>

namespace props {

// A vapour-liquid equilibrium state: y_i = K_i(T, P, x) x_i, z = vf y + (1 - vf) x, and the phase
// enthalpies of the enthalpy routines. Outside the two-phase region vf is 0 or 1, the present
// phase has the feed's composition and the absent one is reported at its incipient composition
// (y proportional to K x, or x to y / K, normalised).
struct TwoPhaseState {
    double t = 0.0, p = 0.0, vf = 0.0;
    std::vector<double> y, x;
    double hv = 0.0, hl = 0.0;
    // The absent phase's fractions summed before normalising (sum K z for a liquid, sum z / K for
    // a vapour): at most 1 outside the two-phase region, 1 inside it.
    double incipient_sum = 1.0;

    double enthalpy() const { return vf * hv + (1.0 - vf) * hl; }
};

// The feed z is normalised. A guess only sets where the search for T (or P) starts; the result
// does not depend on it.
//
// A feed whose one liquid would split into two has more than one two-phase state at some T and
// P (or P and H), on different liquids. Given a state `near` that splits the feed into two
// phases (a vapour fraction strictly between 0 and 1, its phases apart and its balance closed),
// the T-P and P-H flashes answer the state on the liquid `near` stands on and near it, where
// there is one (the P-H flash's search starting from near's T), so that their states are
// continuous along that liquid; elsewhere, and without `near`, the flash of the feed alone. The
// T-P states of such a feed jump across some enthalpies; the P-H flash of the feed alone meets
// those on the states of one liquid followed from the bubble point (or else from the dew point),
// as the P-VF flash meets every vapour fraction.
Result<TwoPhaseState> flash_tp(const ComponentSet& set, double t, double p,
                               std::span<const double> z,
                               const std::optional<TwoPhaseState>& near = {});
Result<TwoPhaseState> flash_ph(const ComponentSet& set, double p, double h,
                               std::span<const double> z, std::optional<double> t_guess = {},
                               const std::optional<TwoPhaseState>& near = {});
// Vapour fraction 0 is the bubble point, 1 the dew point.
Result<TwoPhaseState> flash_pv(const ComponentSet& set, double p, double vf,
                               std::span<const double> z, std::optional<double> t_guess = {});
Result<TwoPhaseState> flash_tv(const ComponentSet& set, double t, double vf,
                               std::span<const double> z, std::optional<double> p_guess = {});
// Temperature and enthalpy given: a two-phase state, since outside that region the enthalpy does
// not depend on the pressure.
Result<TwoPhaseState> flash_th(const ComponentSet& set, double t, double h,
                               std::span<const double> z, std::optional<double> p_guess = {});

} // namespace props
