#pragma once

#include "props/component_set.h"
#include "props/result.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace props {

// How a second liquid is modelled and which liquid is called the second.
enum class SecondLiquid {
    FreeWater,     // pure water, decanted: the first liquid holds the water it dissolves
    KeyComponents, // rigorous: the second liquid is the one richer in the key components
    Density,       // rigorous: the second liquid is the denser one (by mass)
};

struct LiquidSplit {
    SecondLiquid kind = SecondLiquid::FreeWater;
    std::vector<std::size_t> keys; // component indices, for KeyComponents
};

// A vapour-liquid-liquid equilibrium state. vf + lf1 + lf2 = 1 (fractions of the feed),
// z = vf y + lf1 x1 + lf2 x2, y = K(x) x for each liquid x present and, when both liquids exist,
// gamma(x1) x1 = gamma(x2) x2 (for free water: x2 is pure water, gamma_w(x1) x1_w = 1 and
// y_w = Psat_w / P). An absent vapour or first liquid is reported at its incipient composition
// (y proportional to K(x1) x1); an absent second liquid as pure water (free water) or, rigorous,
// beside a vapour at its own incipient composition (x2 proportional to y / K(x2)) where one
// forms apart from the first, else as the first liquid. Where only water and one other component
// split into three phases, they do so at one temperature for a given pressure, and the flashes by
// vapour fraction or enthalpy settle the phase fractions there from the material balance.
struct ThreePhaseState {
    double t = 0.0, p = 0.0, vf = 0.0, lf2 = 0.0;
    std::vector<double> y, x1, x2;
    double hv = 0.0, hl1 = 0.0, hl2 = 0.0;
    // As in the two-phase state: the absent vapour's (vf 0) or the first liquid to form's (vf 1,
    // or with free water beside the vapour) fractions summed before normalising.
    double incipient_sum = 1.0;
    // The first liquid's fraction where the state holds it apart (a liquid of traces beside free
    // water of nearly the whole feed, whose 1 - vf - lf2 keeps no digit of it); NaN where it is
    // what the others leave.
    double held_lf1 = std::numeric_limits<double>::quiet_NaN();

    double lf1() const { return std::isnan(held_lf1) ? 1.0 - vf - lf2 : held_lf1; }
    double enthalpy() const { return vf * hv + lf1() * hl1 + lf2 * hl2; }
};

Result<ThreePhaseState> flash3_tp(const ComponentSet& set, double t, double p,
                                  std::span<const double> z, const LiquidSplit& split);
Result<ThreePhaseState> flash3_ph(const ComponentSet& set, double p, double h,
                                  std::span<const double> z, const LiquidSplit& split,
                                  std::optional<double> t_guess = {});
Result<ThreePhaseState> flash3_pv(const ComponentSet& set, double p, double vf,
                                  std::span<const double> z, const LiquidSplit& split,
                                  std::optional<double> t_guess = {});
Result<ThreePhaseState> flash3_tv(const ComponentSet& set, double t, double vf,
                                  std::span<const double> z, const LiquidSplit& split,
                                  std::optional<double> p_guess = {});
// Temperature and enthalpy given; only a state with a vapour and a liquid can meet the enthalpy
// (elsewhere it does not depend on the pressure).
Result<ThreePhaseState> flash3_th(const ComponentSet& set, double t, double h,
                                  std::span<const double> z, const LiquidSplit& split,
                                  std::optional<double> p_guess = {});

} // namespace props
